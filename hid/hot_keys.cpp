/*
 * Converts a configuration's instance rows to and from the one-byte masks the keyboard stores per
 * row.
 */
#include "hid/hot_keys.hpp"

namespace zr {

std::array<std::uint8_t, kHotKeyMasks> hotKeyMasks(const ConfigRecord& record) {
    std::array<std::uint8_t, kHotKeyMasks> masks{};
    for (int p = 0; p < kGroupCount; ++p)
        for (int r = 0; r < kInstanceRows; ++r) masks[3 * p + r] = instanceMask(record.groups[p], r);
    return masks;
}

void decodeHotKeyRow(std::uint8_t mask, InstanceEntry (&row)[kInstanceEntries]) {
    unsigned left = mask;
    for (InstanceEntry& entry : row) entry.enabled = 0;
    for (InstanceEntry& entry : row) {
        // Modifiers 8 and above never fit the mask; clearing each matched bit lets only the first
        // of two equal modifiers be enabled.
        if (entry.modifier < 8 && (left & (1u << entry.modifier)) != 0) {
            entry.enabled = 1;
            left &= ~(1u << entry.modifier);
        }
    }
    // Example: mask 0x05, entries with modifiers 2 and 5: the first is enabled, bit 0 then turns
    // the second into {1, 0}.
    for (unsigned bit = 0; bit < 8; ++bit) {
        if ((left & (1u << bit)) == 0) continue;
        for (InstanceEntry& entry : row) {
            if (entry.enabled == 0) {
                entry = {1, static_cast<std::uint8_t>(bit)};
                break;
            }
        }
    }
}

}  // namespace zr
