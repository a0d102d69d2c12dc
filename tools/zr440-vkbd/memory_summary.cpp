/*
 * Decodes the keyboard's raw memory back into a configuration record and describes it in text.
 * decodeMemory starts from defaults, decodes the settings block, then for each group the key
 * table, both custom pattern images and the macro images of slots marked as macros, and clamps the
 * result. describeGroup and describeLight turn parts of that record into phrases, and
 * summarizeMemory joins them, one line for the keyboard and one per profile.
 */
#include "tools/zr440-vkbd/memory_summary.hpp"

#include "core/display_names.hpp"
#include "core/text_codec.hpp"
#include "hid/key_table.hpp"
#include "hid/macro_image.hpp"
#include "hid/memory_map.hpp"
#include "hid/pattern_image.hpp"
#include "hid/settings_block.hpp"

#include <cstring>
#include <memory>
#include <sstream>

namespace zr::vkbd {
namespace {

template <class Image>
Image imageAt(std::span<const std::uint8_t> memory, std::uint32_t address) {
    Image image{};
    // A block reaching past the memory's end reads as a zero-filled image. For example, with 100
    // bytes of memory, a 16-byte image at address 90 would end at 106, so it stays zeroed.
    if (address + sizeof image <= memory.size()) std::memcpy(&image, memory.data() + address, sizeof image);
    return image;
}

// The record as a read-back of every block would rebuild it.
std::unique_ptr<ConfigRecord> decodeMemory(std::span<const std::uint8_t> memory) {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    bool arrival = false;
    // The arrival flag this reports is not used by the summary.
    decodeSettingsBlock(imageAt<SettingsBlock>(memory, kSettingsFirst), *record, arrival);
    const VirtualKeyCodes codes = VirtualKeyCodes::fromKeyCodeTable();
    for (int g = 0; g < kGroupCount; ++g) {
        GroupBlock& group = record->groups[g];
        decodeKeyTable(imageAt<KeyTable>(memory, keyTableAddress(g)), codes, group);
        for (int j = 0; j < 2; ++j)
            decodePatternImage(imageAt<PatternImage>(memory, patternImageAddress(g, j)), group.light.customPattern[j]);
        for (int i = 0; i < kMacroKeyCount; ++i) {
            // Macro images are read only for slots that the decoding above already marked as
            // macros; other slots keep their default content.
            if (group.macros[i].function == kFunctionMacro)
                decodeMacroImage(*std::make_unique<MacroImage>(imageAt<MacroImage>(memory, macroImageAddress(g, i))),
                                 codes, group.macros[i]);
        }
    }
    // Clamping runs after all decoding, so values read from memory are bounded before they are
    // described.
    clamp(*record);
    return record;
}

std::string macroName(const MacroSlot& slot) {
    std::u16string name;
    // The name stops at its first zero unit; a name that fills the array with no zero uses every
    // unit.
    for (char16_t unit : slot.name) {
        if (unit == 0) break;
        name.push_back(unit);
    }
    return utf16ToUtf8(name);
}

std::string describeLight(const LightBlock& light) {
    std::ostringstream out;
    if (light.effectEnabled != 0) {
        out << "effect " << int(light.effectMode);
        // Only modes 0 to 2 print a level from effectLevel; higher modes print the mode alone.
        if (light.effectMode <= 2) out << " at level " << int(light.effectLevel[light.effectMode]);
    } else {
        // Any customIndex other than 1 describes pattern CM1.
        const int pattern = light.customIndex == 1 ? 1 : 0;
        int lit = 0;
        // A key counts as lit when its pattern entry is nonzero.
        for (std::uint8_t key : light.customPattern[pattern]) lit += key != 0 ? 1 : 0;
        out << "custom pattern CM" << pattern + 1 << " at level " << int(light.customLevel) << " (" << lit
            << " keys lit)";
    }
    return out.str();
}

std::string describeGroup(const GroupBlock& group) {
    std::ostringstream out;
    int remapped = 0;
    // A key counts as remapped when its buttonInfo code is nonzero.
    for (const std::uint8_t code : group.buttonInfo) remapped += code != 0 ? 1 : 0;
    out << remapped << (remapped == 1 ? " key" : " keys") << " remapped";
    for (int i = 0; i < kMacroKeyCount; ++i) {
        const MacroSlot& slot = group.macros[i];
        // Standard keys are left out; macro keys show name and event count, and other functions
        // show their string key.
        if (slot.function == kFunctionStandard) continue;
        out << "; G" << i + 1 << ' ';
        if (slot.function == kFunctionMacro)
            out << "macro \"" << macroName(slot) << "\" (" << macroEventCount(slot) << " events)";
        else
            out << functionStringKey(slot.function);
    }
    for (int n = 0; n < kExtraKeyCount; ++n) {
        // Extra keys are numbered on from G13, after the macro keys.
        if (group.exKeyBtnFun[n] != kFunctionStandard) out << "; G" << 13 + n << ' ' << functionStringKey(group.exKeyBtnFun[n]);
    }
    out << "; " << describeLight(group.light);
    return out.str();
}

}  // namespace

std::string summarizeMemory(std::span<const std::uint8_t> memory) {
    const auto record = decodeMemory(memory);
    std::ostringstream out;
    // A keyboardMode of 1 reads as game and any other value as normal; profiles print 1-based.
    out << "keyboard: " << (record->keyboardMode == 1 ? "game" : "normal") << " mode, profile "
        << record->groupId + 1 << "; normal mode lighting: " << describeLight(record->normalLight) << "\n";
    for (int g = 0; g < kGroupCount; ++g) out << "profile " << g + 1 << ": " << describeGroup(record->groups[g]) << "\n";
    return out.str();
}

}  // namespace zr::vkbd
