#pragma once

#include "config/progress_meter.hpp"
#include "config/skin/skin_documents.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"
#include "platform/qt/window_title.hpp"

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace zr::config {

// The progress picture: a bar drawn from the skin's "PROGRESS_PIC" pictures
// that the device service moves with its progress messages (2945) and that
// its own timer creeps forward in between (see ProgressMeter). At the end of
// the bar it closes itself: it hides, and its timer stops.
//
// Inside the message and progress box the box holds the title
// "ZR440_PROGRESS" and hands the progress messages on; a picture shown on
// its own (without a parent) holds the title itself.
class CPorgressDlg : public QWidget {
public:
    // The documents are read only here. Without a window titled "ZR440_Hid"
    // the picture starts in phase 4 and fills by itself.
    explicit CPorgressDlg(const skin::SkinDocuments& documents, QWidget* parent = nullptr,
                          float nominalSeconds = 60.0f);
    ~CPorgressDlg() override;

    // A progress report: phase, and percent (0..100) or -1 to keep the bar where it is.
    void Update(std::int64_t phase, std::int64_t percent);
    // One tick of the picture's timer; the timer calls it, and so may a
    // caller that drives the bar at its own pace.
    void OnTimer();

    const ProgressMeter& meter() const { return meter_; }
    int timerPeriod() const { return period_; }
    bool timerRunning() const { return timer_.isActive(); }
    bool holdsTitle() const { return title_ && title_->held(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::int64_t onProgress(const platform::Message& message);
    std::int64_t onClose(const platform::Message& message);

    std::unique_ptr<platform::WindowTitle> title_;
    ProgressMeter meter_;
    QImage background_;
    QImage bar_;
    int period_;
    QBasicTimer timer_;

    static const platform::MessageHandler<CPorgressDlg> kMessages[2];
};

}  // namespace zr::config
