#pragma once

#include "core/scan_code_map.hpp"

#include <string>

namespace zr {

// The user's keyboard layout as the key names need it: which character a key
// position types. Implementations follow the layout in use at the moment of
// each call, so a layout switch shows in the next key name.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // What the key types with Caps Lock on and no other modifier, so letters
    // come out in upper case; a dead key gives its accent. Empty when the key
    // types no printable character.
    virtual std::u16string keyCharacter(ScanCode position) = 0;
};

}  // namespace zr
