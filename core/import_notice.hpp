#pragma once

#include "core/display_names.hpp"
#include "core/settings_file.hpp"

#include <functional>
#include <string>

namespace zr {

// The macro keys of a set, profile by profile: "Profile 1: G3, G5; Profile 3:
// G1", each profile named by `profileName` (0..2).
std::u16string listMacroKeys(const MacroKeySet& keys, const std::function<std::u16string(int profile)>& profileName);

// What an import tells the user about macro keys whose damaged values it
// replaced by defaults: the string table's WARN_TEXT "STR_MACROS_RESET" with
// its "%s" replaced by the keys, the profiles named as the main window names
// them.
std::u16string resetMacroKeysText(const MacroKeySet& keys, const StringLookup& lookup);

}  // namespace zr
