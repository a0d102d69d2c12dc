#pragma once

#include "core/config_record.hpp"
#include "core/display_names.hpp"

#include <array>
#include <cstdint>

namespace zr::config {

// The keys a user may remap on the key page: the letter, digit and
// punctuation block with Esc, the function keys, Backspace, Tab, Caps Lock,
// Enter, Delete, Space, Menu and the left Windows key. The navigation block,
// the keypad and the other modifiers keep their codes.
bool IsAssignableKey(int index);

// What the key page shows for a key: the code it sends, and whether that is
// a remap. Outside game mode every key shows its own code.
struct ShownKey {
    std::uint8_t code = 0;
    bool changed = false;
};
ShownKey ShowKey(std::uint8_t stored, int index, bool gameMode);

// What the record stores for a key given `chosen`: 0 for the key's own code.
std::uint8_t StoredKeyCode(std::uint8_t chosen, int index);

// The profile list of the hot-key area: the two profiles other than the
// current one, by display code.
std::array<int, 2> OtherProfileCodes(int groupId);

// The modifier list, by display code: L-CTRL, L-SHIFT, L-ALT, R-CTRL,
// R-SHIFT, R-ALT.
inline constexpr std::array<int, 6> kModifierCodes = {kDisplayLeftCtrl,     kDisplayLeftCtrl + 1,
                                                      kDisplayLeftCtrl + 2, kDisplayLeftCtrl + 3,
                                                      kDisplayLeftCtrl + 4, kDisplayLeftCtrl + 5};

}  // namespace zr::config
