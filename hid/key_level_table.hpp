#pragma once

#include "core/config_record.hpp"
#include "hid/memory_images.hpp"

#include <cstdint>

namespace zr {

// Level of every cell for a block in custom pattern mode: 0 for the lit keys
// of its pattern, the level value for the others, 0 for cells without a key.
// A customIndex other than 0 or 1 names no pattern and counts as an empty one.
KeyLevelTable encodeKeyLevelTable(const LightBlock& light);

std::uint16_t keyLevelValue(std::uint8_t customLevel);

}  // namespace zr
