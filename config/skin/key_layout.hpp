#pragma once

#include "config/skin/button_entry.hpp"

#include <array>
#include <filesystem>
#include <string_view>

namespace zr::skin {

// The keyboard picture has 104 key buttons; "Keyboard.ini" in the program
// folder places key i under the entry named i + 20 of section "KEYS".
inline constexpr int kKeyCount = 104;
inline constexpr int kEnterKey = 70;
// The Enter key is not a rectangle: its button takes the shape of this picture.
inline constexpr std::string_view kEnterKeyMask = "skins\\EnterMask.bmp";

using KeyEntries = std::array<ButtonEntry, kKeyCount>;

// The entries of every key, read from the layout file at once; a missing
// entry gives an empty rectangle.
KeyEntries ReadKeyEntries(const std::filesystem::path& layoutFile);

}  // namespace zr::skin
