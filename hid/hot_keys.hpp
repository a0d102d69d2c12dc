#pragma once

#include "core/config_record.hpp"

#include <array>
#include <cstdint>

namespace zr {

inline constexpr int kHotKeyMasks = kGroupCount * kInstanceRows;

// Mask of row r of group p at index 3p + r.
std::array<std::uint8_t, kHotKeyMasks> hotKeyMasks(const ConfigRecord& record);

// Rebuilds a row from its mask: entries whose modifier is in the mask are
// enabled, every further bit takes the first free entry, and a bit that
// finds none is dropped.
void decodeHotKeyRow(std::uint8_t mask, InstanceEntry (&row)[kInstanceEntries]);

}  // namespace zr
