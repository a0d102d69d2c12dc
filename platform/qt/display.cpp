#include "platform/qt/display.hpp"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace zr::platform {
namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool displayAvailable() { return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY"); }

bool shapeNeedsTranslucency() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) return true;
    if (platform != QLatin1String("xcb")) return false;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return set("WAYLAND_DISPLAY") || (session != nullptr && std::strcmp(session, "wayland") == 0);
}

}  // namespace zr::platform
