#include "tools/osd/osd_window.hpp"

#include "core/names.hpp"
#include "tools/osd/picture_place.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cstdio>
#include <utility>

namespace zr::osd {
namespace {

// The picture's centre sits this far down the screen's free area.
constexpr qreal kCentreHeight = 0.78;

void ignored(const std::string& what) { std::fprintf(stderr, "OSD_PNG: ignored %s\n", what.c_str()); }

}  // namespace

OsdWindow::OsdWindow(std::filesystem::path osdFolder, std::function<void()> whenClosed, Timing timing)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint),
      osdFolder_(std::move(osdFolder)), whenClosed_(std::move(whenClosed)), timing_(timing), title_(*this, names::kTitleOsd) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    hold_.setSingleShot(true);
    hold_.setTimerType(Qt::CoarseTimer);
    QObject::connect(&hold_, &QTimer::timeout, this, [this] { fade_.start(); });
    fade_.setStartValue(1.0);
    fade_.setEndValue(0.0);
    fade_.setDuration(static_cast<int>(timing_.fading.count()));
    QObject::connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        opacity_ = value.toReal();
        update();
    });
    QObject::connect(&fade_, &QVariantAnimation::finished, this, [this] { hide(); });
}

bool OsdWindow::event(QEvent* event) {
    static constexpr platform::MessageHandler<OsdWindow> kMessageMap[] = {
        {msg::kCopyData, &OsdWindow::OnCopyData},
        {msg::kClose, &OsdWindow::OnClose},
    };
    if (platform::dispatchMessage(*this, kMessageMap, event)) return true;
    return QWidget::event(event);
}

std::int64_t OsdWindow::OnCopyData(const platform::Message& message) {
    const platform::OsdPathRead request = platform::readOsdPathBlock(message.copyData);
    if (request.fault != platform::OsdBlockFault::None) {
        ignored(describe(request.fault));
        return 0;
    }
    if (!load(request.path)) return 0;
    present();
    return 1;
}

std::int64_t OsdWindow::OnClose(const platform::Message&) {
    hold_.stop();
    fade_.stop();
    hide();
    if (whenClosed_) whenClosed_();
    return 0;
}

bool OsdWindow::load(const std::string& path) {
    const PictureFile file = readPicture(path, osdFolder_);
    switch (file.place) {
        case PicturePlace::Outside: ignored("\"" + path + "\": not a picture of " + osdFolder_.string()); return false;
        case PicturePlace::Missing: ignored("\"" + path + "\": no such picture"); return false;
        case PicturePlace::Inside: break;
    }
    QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(file.bytes.data()),
                                            static_cast<int>(file.bytes.size()));
    if (picture.isNull()) {
        ignored("\"" + path + "\": not a picture it can read");
        return false;
    }
    picture_ = std::move(picture);
    return true;
}

void OsdWindow::present() {
    fade_.stop();
    opacity_ = 1.0;
    placeOnScreen();
    show();
    raise();
    update();
    hold_.start(timing_.shown);
}

void OsdWindow::placeOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size = picture_.deviceIndependentSize().toSize();
    const QPoint centre(area.center().x(), area.top() + static_cast<int>(area.height() * kCentreHeight));
    setGeometry(QRect(centre - QPoint(size.width() / 2, size.height() / 2), size));
}

void OsdWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(opacity_);
    painter.drawImage(rect(), picture_);
}

}  // namespace zr::osd
