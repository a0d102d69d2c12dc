#include "tools/osd/widget_overlay.hpp"

#include "core/names.hpp"
#include "platform/debug_output.hpp"
#include "platform/x11_compositor.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

namespace zr::osd {
namespace {

// A screen reader speaks a notification as it appears, by its name, and never
// moves the focus to it. The window's title is only the display's address
// for other programs, never read out.
class NotificationAccessible final : public QAccessibleWidget {
public:
    explicit NotificationAccessible(QWidget* overlay) : QAccessibleWidget(overlay, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return widget()->accessibleName();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* notificationFactory(const QString&, QObject* object) {
    if (auto* overlay = dynamic_cast<WidgetOverlay*>(object)) return new NotificationAccessible(overlay);
    return nullptr;
}

void installNotificationAccessibility() {
    // Qt keeps the factory for the life of the process.
    static const bool installed = [] {
        QAccessible::installFactory(notificationFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

bool uncompositedX11() {
    // Other platforms than Qt's X11 one may offer the interface without a connection behind it.
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    return connection != nullptr && !platform::x11CompositorRunning(connection);
}

WidgetOverlay::WidgetOverlay()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
    setWindowTitle(QString::fromUtf8(names::kTitleOsd.data(), static_cast<qsizetype>(names::kTitleOsd.size())));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    installNotificationAccessibility();
}

void WidgetOverlay::showPicture(const QImage& picture, const QString& words) {
    picture_ = picture;
    opacity_ = 1.0;
    // A compositor may come or go between pictures; the window follows.
    const bool shaped = uncompositedX11();
    if (!shapeKnown_ || shaped != shaped_) {
        if (platform::debugOutputRequested())
            platform::writeStandardError(shaped ? "OSD_PNG: no compositor: the picture's alpha shapes the window\n"
                                                : "OSD_PNG: the picture is blended over the screen\n");
    }
    shaped_ = shaped;
    shapeKnown_ = true;
    placeOnScreen();
    if (shaped_)
        setMask(QBitmap::fromImage(picture_.createAlphaMask()));
    else
        clearMask();
    const bool replacing = isVisible();
    setAccessibleName(words);
    show();
    raise();
    update();
    // Qt announces the window as it appears; a picture that replaces a shown one is a new notification too.
    if (replacing) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void WidgetOverlay::setOpacity(double opacity) {
    opacity_ = opacity;
    // A shaped window has no shades between shown and gone.
    if (!shaped_) update();
}

void WidgetOverlay::hidePicture() { hide(); }

void WidgetOverlay::placeOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size = picture_.deviceIndependentSize().toSize();
    const QPoint centre(area.center().x(), area.top() + static_cast<int>(area.height() * kCentreHeight));
    setGeometry(QRect(centre - QPoint(size.width() / 2, size.height() / 2), size));
}

void WidgetOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (shaped_) {
        // Inside the shape every pixel shows as it is: the picture's own colours, not darkened by its alpha.
        painter.drawImage(rect(), picture_.convertToFormat(QImage::Format_RGB32));
        return;
    }
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(opacity_);
    painter.drawImage(rect(), picture_);
}

}  // namespace zr::osd
