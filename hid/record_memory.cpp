/*
 * Writes a whole record into a memory image: the settings block, then for each profile its key
 * table, both pattern images and the macro image of every key that has one. Bytes outside these
 * blocks keep their values.
 */
#include "hid/record_memory.hpp"

#include "core/bytes.hpp"
#include "hid/key_table.hpp"
#include "hid/macro_image.hpp"
#include "hid/memory_map.hpp"
#include "hid/pattern_image.hpp"
#include "hid/settings_block.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>

namespace zr {
namespace {

template <class Image>
void place(std::span<std::uint8_t> memory, std::uint32_t address, const Image& image) {
    const auto bytes = asBytes(image);
    std::copy(bytes.begin(), bytes.end(), memory.begin() + address);
}

}  // namespace

void writeRecordImages(const ConfigRecord& record, const VirtualKeyCodes& codes, std::span<std::uint8_t> memory) {
    assert(memory.size() == kMemorySize);
    // The current settings bytes are passed to encodeSettingsBlock along with the record.
    SettingsBlock kept;
    std::memcpy(&kept, memory.data() + kSettingsFirst, sizeof kept);
    place(memory, kSettingsFirst, encodeSettingsBlock(record, kept));
    // A single heap buffer is reused for every key; keys that have no image leave their memory as
    // it was.
    auto image = std::make_unique<MacroImage>();
    for (int g = 0; g < kGroupCount; ++g) {
        const GroupBlock& group = record.groups[g];
        place(memory, keyTableAddress(g), encodeKeyTable(group, codes));
        for (int j = 0; j < 2; ++j) place(memory, patternImageAddress(g, j), encodePatternImage(group.light.customPattern[j]));
        for (int i = 0; i < kMacroKeyCount; ++i) {
            if (encodeMacroImage(group.macros[i], codes, *image)) place(memory, macroImageAddress(g, i), *image);
        }
    }
}

}  // namespace zr
