/*
 * Runs the checks that come before the main window, in order: the skin files, then the settings
 * file's "DevicePlug" value. The first failure shows its box and yields no window.
 */
#include "config/open_main_window.hpp"

#include "config/box_texts.hpp"
#include "config/skin/skin_check.hpp"
#include "core/file_update.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"

namespace zr::config {
namespace {

// Only the device service writes "DevicePlug" 1; when it cannot write the
// file, the file keeps saying 0 while the keyboard is plugged in.
QString notConnectedText(const skin::SkinDocuments& documents, const std::filesystem::path& settings) {
    // A settings file that can be updated gets the plain not-found text. Otherwise the text names
    // the file's path and the reason it cannot be written.
    const FileResult writable = checkUpdatable(settings);
    if (writable) return BoxTextString(documents, BoxText::DeviceNotFound);
    return BoxTextString(documents, BoxText::SettingsNotWritable)
        .arg(QString::fromStdString(settings.string()), QString::fromStdString(writable.reason()));
}

}  // namespace

std::unique_ptr<CConfigDlg> OpenMainWindow(const std::filesystem::path& programFolder, Desktop& desktop) {
    if (const auto fault = skin::FindSkinFault(programFolder)) {
        skin::ShowSkinFault(*fault);
        return nullptr;
    }
    // The documents are loaded only after the skin check passes. They are moved into the window at
    // the end.
    skin::SkinDocuments documents = skin::LoadSkinDocuments(programFolder);
    const std::filesystem::path settings = platform::settingsFile();
    // The box has no parent, since no window exists yet. The null result ends the program.
    if (readDevicePlug(settings) == 0) {
        ShowMessageBox(documents, notConnectedText(documents, settings), nullptr);
        return nullptr;
    }
    // The tray program is started only when no window holds its title.
    if (!platform::titlePresent(names::kTitleLantern)) desktop.startProgram(names::kExeLantern);
    return std::make_unique<CConfigDlg>(programFolder, std::move(documents), desktop);
}

}  // namespace zr::config
