#pragma once

#include "platform/qt/message_event.hpp"
#include "platform/qt/window_title.hpp"
#include "tools/osd/overlay.hpp"
#include "tools/osd/picture_texts.hpp"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <QVariantAnimation>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace zr::osd {

// How long a picture stays before it has faded away.
struct Timing {
    std::chrono::milliseconds shown{1200};
    std::chrono::milliseconds fading{300};
};

// The on-screen display's window, titled "ZR440_OSD_PNG": each WM_COPYDATA
// names a picture of the OSD folder, shown on the overlay until it fades
// out. A new picture replaces the one shown and starts the time again;
// WM_CLOSE ends the program. A request it cannot show is ignored with one
// line on standard error. Between pictures nothing runs.
class OsdWindow final : public QObject {
public:
    // `whenClosed` runs when another program closes the window (WM_CLOSE).
    // `texts` give the words announced with each picture.
    OsdWindow(std::filesystem::path osdFolder, std::unique_ptr<Overlay> overlay, std::function<void()> whenClosed,
              Timing timing = {}, PictureTexts texts = {});

    bool titleHeld() const { return title_.held(); }
    const QImage& picture() const { return picture_; }
    // What the picture shows, in words.
    const QString& words() const { return words_; }
    // From a picture's arrival until it has faded away.
    bool showing() const { return showing_; }

protected:
    bool event(QEvent* event) override;

private:
    std::int64_t OnCopyData(const platform::Message& message);
    std::int64_t OnClose(const platform::Message& message);
    bool load(const std::string& path);
    void present();
    void withdraw();

    std::filesystem::path osdFolder_;
    std::unique_ptr<Overlay> overlay_;
    std::function<void()> whenClosed_;
    Timing timing_;
    PictureTexts texts_;
    platform::WindowTitle title_;
    QImage picture_;
    QString words_;
    bool showing_ = false;
    QTimer hold_;
    QVariantAnimation fade_;
};

}  // namespace zr::osd
