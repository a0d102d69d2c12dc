#pragma once

#include "core/keyboard_layout.hpp"

namespace zr {

// The US layout from a built-in table: used where no system keymap can be
// had, and wherever names must not depend on the machine.
class TableKeyboardLayout final : public KeyboardLayout {
public:
    std::u16string keyCharacter(ScanCode position) override;
};

}  // namespace zr
