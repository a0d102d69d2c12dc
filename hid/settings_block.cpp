/*
 * Converts between the keyboard's settings block and the service's ConfigRecord. Encoding builds a
 * zeroed block from the record and copies only the retained bytes from the block last read.
 * Decoding always takes mode and profile; except on the read right after an arrival, it also takes
 * the light fields, both custom patterns and every hot-key row.
 */
#include "hid/settings_block.hpp"

#include "hid/hot_keys.hpp"
#include "hid/light_fields.hpp"

#include <cstring>
#include <span>

namespace zr {

SettingsBlock encodeSettingsBlock(const ConfigRecord& record, const SettingsBlock& retained) {
    SettingsBlock block{};
    block.keyboardMode = record.keyboardMode;
    block.groupId = record.groupId;
    block.normalLight = encodeLightFields(record.normalLight);
    for (int j = 0; j < 2; ++j) {
        const BitMatrix bits = toBitMatrix(record.normalLight.customPattern[j]);
        std::memcpy(block.pattern[j], bits.data(), bits.size());
    }
    const auto masks = hotKeyMasks(record);
    std::memcpy(block.hotKeys, masks.data(), masks.size());
    std::memcpy(block.retained, retained.retained, sizeof block.retained);
    return block;
}

void decodeSettingsBlock(const SettingsBlock& block, ConfigRecord& record, bool& arrivalFlag) {
    record.keyboardMode = block.keyboardMode;
    record.groupId = block.groupId;
    // The flag is one-shot: this call clears it, so the next settings read decodes everything.
    if (arrivalFlag) {
        arrivalFlag = false;
        return;
    }
    decodeLightFields(block.normalLight, record.normalLight);
    for (int j = 0; j < 2; ++j)
        fromBitMatrix(std::span<const std::uint8_t, kMatrixBytes>(block.pattern[j]), record.normalLight.customPattern[j]);
    for (int p = 0; p < kGroupCount; ++p)
        for (int r = 0; r < kInstanceRows; ++r) decodeHotKeyRow(block.hotKeys[p][r], record.groups[p].instance[r]);
}

}  // namespace zr
