/*
 * Checks the environment for a Qt platform or display, and whether the running platform is Wayland
 * or X inside a Wayland session.
 */
#include "platform/qt/display.hpp"

#include "platform/environment.hpp"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace zr::platform {

bool displayAvailable() {
    return environmentSet("QT_QPA_PLATFORM") || environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY");
}

bool shapeNeedsTranslucency() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) return true;
    // Platforms other than Wayland and xcb, such as offscreen, need no translucency.
    if (platform != QLatin1String("xcb")) return false;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    // Under xcb, XWayland is assumed when WAYLAND_DISPLAY is set or the session type is exactly
    // "wayland".
    return environmentSet("WAYLAND_DISPLAY") || (session != nullptr && std::strcmp(session, "wayland") == 0);
}

}  // namespace zr::platform
