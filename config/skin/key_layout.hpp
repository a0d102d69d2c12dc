#pragma once

#include "config/skin/button_entry.hpp"

#include <filesystem>

namespace zr::skin {

// The keyboard picture has 104 key buttons; "Keyboard.ini" in the program
// folder places key i under the entry named i + 20 of section "KEYS".
inline constexpr int kKeyCount = 104;
inline constexpr int kEnterKey = 70;

// The entry of key `index` in the layout file; a missing entry gives an empty rectangle.
ButtonEntry ReadKeyEntry(const std::filesystem::path& layoutFile, int index);

}  // namespace zr::skin
