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

}  // namespace

void CentreOnParent(QWidget& window) {
    const QRect area = areaAround(window);
    window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
}

void DragByBackground(QWidget& window) {
    if (QWindow* handle = window.window()->windowHandle()) handle->startSystemMove();
}

}  // namespace zr::config
