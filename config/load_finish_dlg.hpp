#pragma once

#include "config/progress_dlg.hpp"
#include "config/skin/bitmap_btn.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"
#include "platform/qt/window_title.hpp"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>

#include <cstdint>

namespace zr::config {

// The skinned message box with one OK button, which in its loading state is
// the progress window of a download or upload: the OK button is hidden and
// ignored and a progress picture shows the device service's progress. The
// box holds the title "ZR440_PROGRESS" for its whole life, so the service's
// progress messages (2945) reach it, and it hands them to its picture; the
// service's WM_CLOSE ends it.
//
// Run modally, it ends with Accepted (OK) when its OK button is clicked
// outside the loading state, and with Rejected (Cancel) when it is closed.
class CLoadFinishDlg : public QDialog {
public:
    // The documents must outlive the box.
    explicit CLoadFinishDlg(const skin::SkinDocuments& documents, QWidget* parent = nullptr);
    ~CLoadFinishDlg() override;

    void SetText(const QString& text);
    // On: hides the OK button and shows a progress picture (made once).
    // Off: the picture jumps to the end of its bar and the OK button returns.
    void SetLoading(bool on);

    const QString& text() const { return text_; }
    bool loading() const { return loading_; }
    bool holdsTitle() const { return title_.held(); }
    skin::CBitmapBtn& okButton() { return ok_; }
    CPorgressDlg* progress() const { return progress_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintCaptions();
    void showProgress();

    std::int64_t onCommand(const platform::Message& message);
    std::int64_t onClose(const platform::Message& message);
    std::int64_t onProgress(const platform::Message& message);

    const skin::SkinDocuments& documents_;
    platform::WindowTitle title_;
    skin::WindowSkin skin_;
    QImage loadingBackground_;
    skin::CBitmapBtn ok_;
    QPointer<CPorgressDlg> progress_;
    QString text_;
    bool loading_ = false;

    static const platform::MessageHandler<CLoadFinishDlg> kMessages[3];
};

}  // namespace zr::config
