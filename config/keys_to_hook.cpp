/*
 * Captures the keys typed into one window. While started, an application-wide event filter
 * swallows every key press, release and shortcut override aimed at a widget of that window, and
 * passes each press to onPress. Start and stop may each be called repeatedly.
 */
#include "config/keys_to_hook.hpp"

#include <QCoreApplication>
#include <QKeyEvent>

namespace zr::config {

void KeysToHook::start() {
    // Without an application nothing is installed and active_ stays false.
    if (active_ || QCoreApplication::instance() == nullptr) return;
    QCoreApplication::instance()->installEventFilter(this);
    active_ = true;
}

void KeysToHook::stop() {
    if (!active_) return;
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
    active_ = false;
}

bool KeysToHook::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
    if (!watched->isWidgetType() || window_ == nullptr) return false;
    if (static_cast<QWidget*>(watched)->window() != window_) return false;
    event->accept();
    // Checked last: the answer may end the listening and remove this filter.
    if (type == QEvent::KeyPress && onPress) onPress(static_cast<const QKeyEvent&>(*event));
    return true;
}

}  // namespace zr::config
