#include "config/config_app.hpp"

#include "config/desktop.hpp"
#include "config/open_main_window.hpp"
#include "core/names.hpp"
#include "platform/folders.hpp"

namespace zr::config {

CConfigApp::CConfigApp(int& argc, char** argv, platform::InstanceLock lock)
    : QApplication(argc, argv), lock_(std::move(lock)) {
    // The windows' Wayland app id names the installed entry, whose icon and name docks show.
    setDesktopFileName(QString::fromUtf8(names::kDesktopEntryConfig.data()));
}

int CConfigApp::InitInstance() {
    SystemDesktop desktop;
    const auto window = OpenMainWindow(platform::programFolder(), desktop);
    if (window) window->exec();
    return 0;
}

}  // namespace zr::config
