#pragma once

#include <cstdint>

namespace zr {

// Key index 0..103 numbers the keyboard's ordinary keys for key remaps,
// custom patterns, the keyboard picture and the key matrix alike.

// The Windows virtual key of a key index; 0 for the key without one and for
// indices outside 0..103.
int virtualKeyOfKeyIndex(int index);

// The code a key sends while it is not remapped: the usage of its virtual
// key, except that index 92 sends Left Ctrl's code.
std::uint8_t defaultKeyCode(int index);

}  // namespace zr
