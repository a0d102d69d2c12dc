// Config: the configuration program of the keyboard.
#include "config/config_app.hpp"
#include "core/names.hpp"
#include "platform/qt/command_line.hpp"
#include "platform/qt/display.hpp"

#include <cstdio>

int main(int argc, char** argv) {
    // A result here means the command line has been handled on its own, and the program ends at
    // once with that code.
    if (const auto exitCode = zr::platform::readQtCommandLine(
            argc, argv, "zr440-config",
            "The configuration program of the ZR440 keyboard: profiles, key assignments, macros and\n"
            "lighting, applied to the keyboard or loaded from it. It opens only while the keyboard is\n"
            "connected and the device service (zr440-hid) runs; the tray icon starts it too."))
        return *exitCode;
    // A second instance ends before it opens anything.
    auto lock = zr::platform::InstanceLock::acquire(zr::names::kMutexConfig);
    if (!lock) return 0;
    // Checked before the application object exists, so without a display the program ends with
    // code 1 and a line on stderr instead of opening any window.
    if (!zr::platform::displayAvailable()) {
        std::fprintf(stderr, "Config: no display to show its window on\n");
        return 1;
    }
    // The instance lock is moved into the application object.
    zr::config::CConfigApp app(argc, argv, std::move(*lock));
    // The result of InitInstance is the process exit code.
    return app.InitInstance();
}
