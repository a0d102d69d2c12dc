#pragma once

#include <QString>

#include <filesystem>

namespace zr::tray {

// The tray's three texts from the string table of the program folder; all
// empty when the table is missing or unreadable.
struct LanternTexts {
    QString name;    // the tool tip
    QString launch;  // the menu command that opens Config
    QString exit;    // the menu command that ends Config and the tray
    QString autoSwitch;  // the check item that turns the automatic profiles on and off
    QString autoRules;   // the item that opens the automatic profiles' dialog
};

inline constexpr int kTooltipLength = 127;

LanternTexts loadLanternTexts(const std::filesystem::path& programFolder);

}  // namespace zr::tray
