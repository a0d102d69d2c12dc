/*
 * Turns each copy-data message into a picture on the overlay and times its fade. The event table
 * routes messages to OnCopyData or OnClose. OnCopyData reads the path block, load checks and
 * decodes the file, and present shows it and starts hold_. hold_'s timeout starts fade_, whose
 * values set the overlay's opacity and whose end withdraws the picture. OnClose stops both timers
 * before it withdraws.
 */
#include "tools/osd/osd_window.hpp"

#include "core/names.hpp"
#include "platform/debug_output.hpp"
#include "tools/osd/picture_place.hpp"

#include <cstdio>
#include <utility>

namespace zr::osd {
namespace {

void ignored(const std::string& what) { std::fprintf(stderr, "OSD_PNG: ignored %s\n", what.c_str()); }

}  // namespace

OsdWindow::OsdWindow(std::filesystem::path osdFolder, std::unique_ptr<Overlay> overlay,
                     std::function<void()> whenClosed, Timing timing, PictureTexts texts)
    : osdFolder_(std::move(osdFolder)), overlay_(std::move(overlay)), whenClosed_(std::move(whenClosed)),
      timing_(timing), texts_(std::move(texts)), title_(*this, names::kTitleOsd) {
    // One shot per picture: present restarts it, so a new picture starts the time again.
    hold_.setSingleShot(true);
    // Coarse timing lets the hold end a few percent early or late, around 60 ms of the default
    // 1200.
    hold_.setTimerType(Qt::CoarseTimer);
    QObject::connect(&hold_, &QTimer::timeout, this, [this] { fade_.start(); });
    // From full strength to gone over timing_.fading, 300 ms by default; each value change goes to
    // the overlay's setOpacity.
    fade_.setStartValue(1.0);
    fade_.setEndValue(0.0);
    fade_.setDuration(static_cast<int>(timing_.fading.count()));
    QObject::connect(&fade_, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& value) { overlay_->setOpacity(value.toDouble()); });
    // showing_ stays true through the whole fade and only clears here.
    QObject::connect(&fade_, &QVariantAnimation::finished, this, [this] { withdraw(); });
}

bool OsdWindow::event(QEvent* event) {
    static constexpr platform::MessageHandler<OsdWindow> kMessageMap[] = {
        {msg::kCopyData, &OsdWindow::OnCopyData},
        {msg::kClose, &OsdWindow::OnClose},
    };
    // A message outside the table falls through to QObject's own handling.
    if (platform::dispatchMessage(*this, kMessageMap, event)) return true;
    return QObject::event(event);
}

std::int64_t OsdWindow::OnCopyData(const platform::Message& message) {
    const platform::OsdPathRead request = platform::readOsdPathBlock(message.copyData);
    if (request.fault != platform::OsdBlockFault::None) {
        ignored(describe(request.fault));
        return 0;
    }
    // A rejected request leaves the shown picture, its words and its timers as they were.
    if (!load(request.path)) return 0;
    present();
    return 1;
}

std::int64_t OsdWindow::OnClose(const platform::Message&) {
    // With both timers stopped, no late timeout or fade step reaches the overlay after it is
    // hidden.
    hold_.stop();
    fade_.stop();
    withdraw();
    if (whenClosed_) whenClosed_();
    return 0;
}

bool OsdWindow::load(const std::string& path) {
    const PictureFile file = readPicture(path, osdFolder_);
    switch (file.place) {
        // Outside and Missing differ only in the words of the notice.
        case PicturePlace::Outside: ignored("\"" + path + "\": not a picture of " + osdFolder_.string()); return false;
        case PicturePlace::Missing: ignored("\"" + path + "\": no such picture"); return false;
        case PicturePlace::Inside: break;
    }
    QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(file.bytes.data()),
                                      static_cast<int>(file.bytes.size()));
    // The file lies inside the folder but did not decode; picture_ keeps the previous picture.
    if (picture.isNull()) {
        ignored("\"" + path + "\": not a picture it can read");
        return false;
    }
    picture_ = std::move(picture);
    words_ = texts_.of(path);
    return true;
}

void OsdWindow::present() {
    // A picture arriving mid-fade would otherwise be dimmed by the animation's later values.
    fade_.stop();
    showing_ = true;
    overlay_->showPicture(picture_, words_);
    // Where no window maps, this line is how a watcher learns when the picture reached the screen.
    if (platform::debugOutputRequested()) platform::writeStandardError("OSD_PNG: picture shown\n");
    // start on a running timer restarts it, so each new picture gets the full hold.
    hold_.start(timing_.shown);
}

void OsdWindow::withdraw() {
    showing_ = false;
    overlay_->hidePicture();
}

}  // namespace zr::osd
