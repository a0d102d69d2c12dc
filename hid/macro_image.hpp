#pragma once

#include "core/config_record.hpp"
#include "hid/memory_images.hpp"
#include "hid/virtual_key_codes.hpp"

namespace zr {

// The frames of a recorded macro (function 32) or of a built-in macro. False,
// and image untouched, for any other function: such a key has no image.
//
// Held keys are tracked as the events press and release them. A release of a
// key that is not held changes nothing, so its frame repeats the previous
// keys; keys held beyond the seven that a frame can show are left out of it.
bool encodeMacroImage(const MacroSlot& slot, const VirtualKeyCodes& codes, MacroImage& image);

// Rebuilds the events of a slot whose function is 32, and gives the slot the
// code of a built-in macro whose sequence it matches.
void decodeMacroImage(const MacroImage& image, const VirtualKeyCodes& codes, MacroSlot& slot);

}  // namespace zr
