/*
 * Holds the key sequences of built-in macros and looks function codes up in them and in the
 * single-cell function table; buildBuiltInSlot turns one sequence into a macro slot using the
 * given key codes.
 */
#include "hid/key_functions.hpp"

#include <cstring>

namespace zr {
namespace {

constexpr std::uint8_t kVkLeftCtrl = 0xA2;
constexpr std::uint8_t kVkF12 = 0x7B;

constexpr BuiltInMacro ctrlPlus(std::int32_t code, std::uint8_t letter) {
    // Ctrl down, letter down, letter up, Ctrl up; the zero steps end the sequence.
    return {code, {{{0, kVkLeftCtrl}, {0, letter}, {1, letter}, {1, kVkLeftCtrl}, {0, 0}, {0, 0}}}};
}

}  // namespace

const std::array<BuiltInMacro, 14> kBuiltInMacros = {{
    ctrlPlus(49, 0x4E),  // IE_NEW_WINDOW
    ctrlPlus(50, 0x54),  // IE_NEW_TAB
    ctrlPlus(51, 0x50),  // IE_PRINT
    ctrlPlus(81, 0x43),  // OF_COPY
    ctrlPlus(91, 0x56),  // OF_PASTE
    ctrlPlus(82, 0x58),  // OF_CUT
    ctrlPlus(87, 0x4E),  // OF_NEW
    ctrlPlus(88, 0x4F),  // OF_OPEN
    ctrlPlus(92, 0x50),  // OF_PRINT
    ctrlPlus(93, 0x59),  // OF_REDO
    ctrlPlus(94, 0x53),  // OF_SAVE
    {95, {{{0, kVkF12}, {1, kVkF12}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}},  // OF_SAVE_AS
    ctrlPlus(96, 0x41),  // OF_SELECT_ALL
    ctrlPlus(97, 0x5A),  // OF_UNDO
}};

const KeyCell* functionCell(std::int32_t code) {
    // Linear search; the first entry with the code wins.
    for (const FunctionCell& entry : kFunctionTable)
        if (entry.code == code) return &entry.cell;
    return nullptr;
}

const BuiltInMacro* builtInMacro(std::int32_t code) {
    for (const BuiltInMacro& macro : kBuiltInMacros)
        if (macro.code == code) return &macro;
    return nullptr;
}

void buildBuiltInSlot(const BuiltInMacro& macro, const VirtualKeyCodes& codes, MacroSlot& slot) {
    // Zeroing the whole slot leaves name, repeat mode and unused events zero.
    std::memset(&slot, 0, sizeof slot);
    slot.function = macro.code;
    slot.repeatCount = 1;
    // Stops at the first step with virtual key 0 or after six; each step's virtual key becomes its
    // usage.
    for (int s = 0; s < kBuiltInSteps && macro.steps[s].virtualKey != 0; ++s) {
        slot.events[s] = {macro.steps[s].action, codes.usage(macro.steps[s].virtualKey), 1};
    }
}

}  // namespace zr
