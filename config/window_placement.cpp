#include "config/window_placement.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace zr::config {
namespace {

QRect areaAround(const QWidget& window) {
    if (const QWidget* parent = window.parentWidget()) {
        const QWidget* top = parent->window();
        return {top->mapToGlobal(QPoint(0, 0)), top->size()};
    }
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void followScreen(QScreen* screen, QObject& receiver, const std::function<void()>& changed) {
    QObject::connect(screen, &QScreen::geometryChanged, &receiver, changed);
}

}  // namespace

void CentreOnParent(QWidget& window) {
    const QRect area = areaAround(window);
    window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
}

void DragByBackground(QWidget& window) {
    if (QWindow* handle = window.window()->windowHandle()) handle->startSystemMove();
}

void FollowDisplayChanges(QObject& receiver, const std::function<void()>& changed) {
    for (QScreen* screen : QGuiApplication::screens()) followScreen(screen, receiver, changed);
    auto* application = qGuiApp;
    QObject::connect(application, &QGuiApplication::screenAdded, &receiver, [&receiver, changed](QScreen* screen) {
        followScreen(screen, receiver, changed);
        changed();
    });
    // Queued: the windows of a removed screen move to another one only after
    // the removal has been announced.
    QObject::connect(application, &QGuiApplication::screenRemoved, &receiver, changed, Qt::QueuedConnection);
}

}  // namespace zr::config
