/*
 * Builds the per-cell level table that custom-pattern lighting needs from a light block's level
 * and chosen pattern.
 */
#include "hid/key_level_table.hpp"

namespace zr {

std::uint16_t keyLevelValue(std::uint8_t customLevel) {
    switch (customLevel) {
        case 1: return 3744;
        case 2: return 3488;
        case 3: return 2976;
        // Any other level, including 0, gives 4000.
        default: return 4000;
    }
}

KeyLevelTable encodeKeyLevelTable(const LightBlock& light) {
    KeyLevelTable table{};
    const std::uint16_t value = keyLevelValue(light.customLevel);
    const bool hasPattern = light.customIndex < 2;
    for (int k = 0; k < kKeyCount; ++k) {
        const bool lit = hasPattern && light.customPattern[light.customIndex][k] != 0;
        // Example: level 2 gives 3488, so an unlit key stores 0xA0 then 0x0D, low byte first.
        const std::uint16_t level = lit ? 0 : value;
        const int cell = keyMatrix[k].cell();
        table.level[cell][0] = static_cast<std::uint8_t>(level & 0xFF);
        table.level[cell][1] = static_cast<std::uint8_t>(level >> 8);
    }
    return table;
}

}  // namespace zr
