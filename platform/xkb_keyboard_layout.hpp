#pragma once

#include "core/keyboard_layout.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace zr::platform {

// Who is asked for the desktop's keymap.
enum class KeymapSource {
    Compositor,  // the Wayland compositor's keymap of its seat's keyboard
    XServer,     // the X server's keymap and its current group
    Variables,   // the XKB_DEFAULT_* variables, else "us"
};

// The order in which they are asked. In a Wayland session the compositor
// comes first: it holds the keymap that XWayland only copies, and asking
// XWayland could start it just for that.
std::vector<KeymapSource> keymapSources(bool inWaylandSession);

// The desktop's keyboard layout through libxkbcommon, from the first source
// of keymapSources that gives a keymap, following its later changes; the
// session is a Wayland one when WAYLAND_DISPLAY is set. When no keymap
// compiles at all, the built-in table layout.
std::unique_ptr<KeyboardLayout> systemKeyboardLayout();

// The layout of keymap text in the XKB format, as a compositor sends it;
// nothing when the text does not compile.
std::unique_ptr<KeyboardLayout> keyboardLayoutFromKeymapText(std::string_view text);

}  // namespace zr::platform
