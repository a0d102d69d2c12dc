#include "pawl/pawl.h"

#include "pawl/hook.hpp"

#include <QGuiApplication>

#include <cstdlib>
#include <string_view>

namespace {

// The library's one hook: the entry points are plain functions, as the
// callers expect of a hook library. Unloading the library destroys it, which
// stops any capture thread.
zr::pawl::Hook& theHook() {
    static zr::pawl::Hook hook;
    return hook;
}

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// ZR440_PAWL_SOURCE picks one capture source ("x11", "evdev" or "focus").
zr::pawl::CaptureSetting configuredSetting() {
    zr::pawl::CaptureSetting setting;
    setting.forced = environment("ZR440_PAWL_SOURCE");
    setting.waylandSession = environment("XDG_SESSION_TYPE") == "wayland" || !environment("WAYLAND_DISPLAY").empty();
    setting.waylandWindows = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return setting;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int installhook(void* window) {
    return theHook().install(static_cast<QObject*>(window), configuredSetting()) ? 1 : 0;
}

__attribute__((visibility("default"))) int removehook(void) {
    theHook().remove();
    return 1;
}

// The mouse is not watched: its messages would only be ignored by the receivers.
__attribute__((visibility("default"))) int installmousehook(void*) { return 1; }

__attribute__((visibility("default"))) int removemousehook(void) { return 1; }

__attribute__((visibility("default"))) int enablehook(int enable) {
    theHook().enable(enable != 0);
    return 1;
}

__attribute__((visibility("default"))) int capturestatus(void) { return theHook().status(); }
}
