#include "config/config_app.hpp"

#include "config/config_dlg.hpp"
#include "config/desktop.hpp"
#include "platform/folders.hpp"

#include <memory>

namespace zr::config {

CConfigApp::CConfigApp(int& argc, char** argv, platform::InstanceLock lock)
    : QApplication(argc, argv), lock_(std::move(lock)) {}

int CConfigApp::InitInstance() {
    SystemDesktop desktop;
    const auto window = std::make_unique<CConfigDlg>(platform::programFolder(), desktop);
    if (!window->OnInitDialog()) return 0;
    window->exec();
    return 0;
}

}  // namespace zr::config
