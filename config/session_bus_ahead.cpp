/*
 * Starts the session-bus connection on a jthread, but only on the xcb and Wayland platforms; on
 * other platforms no thread is made.
 */
#include "config/session_bus_ahead.hpp"

#include <QDBusConnection>
#include <QGuiApplication>

namespace zr::config {
namespace {

bool hasAccessibilityBridge() {
    const QString platform = QGuiApplication::platformName();
    return platform == u"xcb" || platform.startsWith(u"wayland");
}

}  // namespace

SessionBusAhead::SessionBusAhead() {
    if (hasAccessibilityBridge()) connecting_ = std::jthread([] { QDBusConnection::sessionBus(); });
}

}  // namespace zr::config
