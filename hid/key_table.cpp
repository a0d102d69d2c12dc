/*
 * Encodes a group's key remaps, lighting fields, macro headers and extra keys into the keyboard's
 * KeyTable image and decodes them back. Each key is a four-byte cell at its matrix position; macro
 * keys G1..G17 share positions with ordinary keys, so their cells are written after the key cells
 * and override them. Decoding reverses this, matching cells against the function table and each
 * key's unremapped code.
 */
#include "hid/key_table.hpp"

#include "core/key_index.hpp"
#include "hid/key_functions.hpp"
#include "hid/light_fields.hpp"

#include <algorithm>
#include <cstring>

namespace zr {
namespace {

constexpr std::uint8_t kVkLeftCtrl = 0xA2;
constexpr int kExtraKeyDisabled = kFunctionDisabled;

void setCell(KeyTable& table, MatrixPosition position, const KeyCell& cell) {
    std::memcpy(table.cells[position.cell()], cell.data(), cell.size());
}

// The code a key sends while it is not remapped; at the Left Ctrl position
// that is what every key table carries there.
std::uint8_t unremappedCode(int j, const VirtualKeyCodes& codes) {
    return j == kLeftCtrlKeyIndex ? codes.usage(kVkLeftCtrl) : defaultKeyCode(j);
}

KeyCell cellAt(const KeyTable& table, MatrixPosition position) {
    KeyCell cell;
    std::memcpy(cell.data(), table.cells[position.cell()], cell.size());
    return cell;
}

void encodeMacroKey(const MacroSlot& slot, int i, KeyTable& table) {
    MacroKeyDescriptor& descriptor = table.macros[i];
    const MatrixPosition position = macroKeyPosition(i);
    // Repeat modes 1 and 2 become play-while-pressed and start/stop, anything else one-time; a
    // repeat count of 0 is sent as 1.
    if (slot.function == kFunctionMacro) {
        descriptor.playMode = slot.repeatMode == 1   ? kPlayWhilePressed
                              : slot.repeatMode == 2 ? kPlayStartStop
                                                     : kPlayOneTime;
        descriptor.repeatCount = slot.repeatCount != 0 ? slot.repeatCount : 1;
        std::memcpy(descriptor.name, slot.name, sizeof descriptor.name);
        setCell(table, position, macroCell(i));
        return;
    }
    // A built-in macro plays once from this slot; a function code takes its table cell; a code in
    // neither leaves the ordinary key's cell.
    descriptor.playMode = kPlayNotMacro;
    if (builtInMacro(slot.function) != nullptr) {
        descriptor.playMode = kPlayOneTime;
        descriptor.repeatCount = 1;
        setCell(table, position, macroCell(i));
    }
    if (const KeyCell* cell = functionCell(slot.function)) setCell(table, position, *cell);
}

void decodeMacroKey(const KeyTable& table, int i, GroupBlock& group) {
    const MacroKeyDescriptor& descriptor = table.macros[i];
    MacroSlot& slot = group.macros[i];
    // Bit 0 of playMode marks a non-macro; bits 1, 2, 3 give repeat modes 2, 1, 0 in that
    // priority, and none keeps the old mode.
    slot.function = (descriptor.playMode & 1) != 0 ? kFunctionDisabled : kFunctionMacro;
    if (descriptor.playMode & 2)
        slot.repeatMode = 2;
    else if (descriptor.playMode & 4)
        slot.repeatMode = 1;
    else if (descriptor.playMode & 8)
        slot.repeatMode = 0;
    slot.repeatCount = descriptor.repeatCount;
    // Example: playMode 4 with count 3 reads back as repeat mode 0.
    if (descriptor.repeatCount > 1) slot.repeatMode = 0;
    std::memcpy(slot.name, descriptor.name, sizeof descriptor.name);

    const KeyCell cell = cellAt(table, macroKeyPosition(i));
    const auto entry = std::find_if(kFunctionTable.begin(), kFunctionTable.end(),
                                    [&](const FunctionCell& candidate) { return candidate.cell == cell; });
    // The cell holds a function, not a key code, so the key sharing the position reads as not
    // remapped.
    if (entry != kFunctionTable.end()) {
        slot.function = entry->code;
        group.buttonInfo[macroKeyIndex[i]] = 0;
    }
}

}  // namespace

KeyTable encodeKeyTable(const GroupBlock& group, const VirtualKeyCodes& codes) {
    KeyTable table{};
    // Unremapped keys keep the all-0xFF unassigned cell, except Left Ctrl, which always gets its
    // usage.
    std::memset(table.cells, 0xFF, sizeof table.cells);
    for (int j = 0; j < kKeyCount; ++j) {
        const std::uint8_t usage = j == kLeftCtrlKeyIndex ? unremappedCode(j, codes) : group.buttonInfo[j];
        if (usage != 0) setCell(table, keyMatrix[j], usageCell(usage));
    }
    table.light = encodeLightFields(group.light);
    // Written after the key cells, so macro and function cells replace those of keys at the same
    // positions.
    for (int i = 0; i < kMacroKeyCount; ++i) encodeMacroKey(group.macros[i], i, table);
    for (int n = 0; n < kExtraKeyCount; ++n) {
        // Only disabled extra keys are written; others keep their ordinary key's cell.
        if (group.exKeyBtnFun[n] == kExtraKeyDisabled) setCell(table, macroKeyPosition(kMacroKeyCount + n), kCellDisabled);
    }
    return table;
}

void decodeKeyTable(const KeyTable& table, const VirtualKeyCodes& codes, GroupBlock& group) {
    for (int j = 0; j < kKeyCount; ++j) {
        // Only a cell that sends a keyboard usage is a remap; the byte after a
        // macro, consumer or system cell's kind is no key code. A key that
        // sends its own code is not remapped either, as Config stores it.
        const KeyCell cell = cellAt(table, keyMatrix[j]);
        // Example: cell {0, 0x04, 0, 0} reads as 0 at a key whose unremapped code is 0x04, as 0x04
        // anywhere else.
        const bool sendsUsage = cell[2] != 0xFF && cell[0] == 0;
        group.buttonInfo[j] = sendsUsage && cell[1] != unremappedCode(j, codes) ? cell[1] : 0;
    }
    decodeLightFields(table.light, group.light);
    for (int i = 0; i < kMacroKeyCount; ++i) decodeMacroKey(table, i, group);
    for (int n = 0; n < kExtraKeyCount; ++n) {
        const bool disabled = cellAt(table, macroKeyPosition(kMacroKeyCount + n)) == kCellDisabled;
        // Any cell other than all zeros reads as standard.
        group.exKeyBtnFun[n] = static_cast<std::uint8_t>(disabled ? kFunctionDisabled : kFunctionStandard);
    }
}

}  // namespace zr
