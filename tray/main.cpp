// lantern: the tray program. One instance per user; its hidden window
// "ZR440 Lantern" lives until the device service, Config or its own "EXIT"
// closes it, and its icon goes with it.
#include "core/names.hpp"
#include "platform/folders.hpp"
#include "platform/instance_lock.hpp"
#include "platform/qt/command_line.hpp"
#include "platform/qt/display.hpp"
#include "tray/lantern_wnd.hpp"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace zr;
    if (const auto exitCode = platform::readQtCommandLine(
            argc, argv, "lantern",
            "The tray icon of the ZR440 keyboard suite: double-click it to open the keyboard's settings;\n"
            "its menu opens them or ends them and the icon. The device service starts it when the\n"
            "keyboard arrives and closes it when the keyboard leaves."))
        return *exitCode;
    if (!platform::runtimeFolder()) {
        std::fprintf(stderr, "lantern: the runtime folder is missing or not private\n");
        return 1;
    }
    const auto instance = platform::InstanceLock::acquire(names::kMutexLantern);
    if (!instance) return 0;
    if (!platform::displayAvailable()) {
        std::fprintf(stderr, "lantern: no display to show the tray icon on\n");
        return 1;
    }
    QApplication app(argc, argv);
    // A D-Bus tray shows the item by the application's name.
    QApplication::setApplicationName(QString::fromUtf8(names::kProductName.data()));
    QApplication::setDesktopFileName(QString::fromUtf8(names::kDesktopEntryLantern.data()));
    // The menu is the only window the user ever sees; closing it ends nothing.
    QApplication::setQuitOnLastWindowClosed(false);
    tray::CLanternWnd window(platform::programFolder(), [] { QApplication::quit(); });
    if (!window.titleHeld()) {
        std::fprintf(stderr, "lantern: cannot hold the title \"%s\"\n", names::kTitleLantern.data());
        return 1;
    }
    return QApplication::exec();
}
