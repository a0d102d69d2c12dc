#pragma once

#include "core/keyboard_layout.hpp"

#include <memory>

namespace zr::platform {

// The desktop's keyboard layout through libxkbcommon: the X server's keymap
// and its current group when a display is reachable, else the keymap named by
// the XKB_DEFAULT_* variables, else "us". When no keymap compiles at all, the
// built-in table layout.
std::unique_ptr<KeyboardLayout> systemKeyboardLayout();

}  // namespace zr::platform
