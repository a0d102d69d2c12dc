#pragma once

#include "config/config_dlg.hpp"
#include "config/desktop.hpp"

#include <filesystem>
#include <memory>

namespace zr::config {

// The start of the configuration program up to its main window. A skin file
// that is missing or broken, or a keyboard that the settings file does not
// report connected, is told in one box and gives no window: the program then
// ends. A settings file that cannot be written is told as such, with its
// place, since the device service cannot report the keyboard in it. Otherwise
// the tray program is started unless it runs, and the window is built whole.
std::unique_ptr<CConfigDlg> OpenMainWindow(const std::filesystem::path& programFolder, Desktop& desktop);

}  // namespace zr::config
