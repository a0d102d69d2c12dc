#pragma once

#include "core/config_record.hpp"
#include "hid/virtual_key_codes.hpp"

#include <array>
#include <cstdint>

namespace zr {

// Four bytes that tell the keyboard what the key at one matrix position does.
using KeyCell = std::array<std::uint8_t, 4>;

inline constexpr KeyCell kCellUnassigned = {0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr KeyCell kCellDisabled = {0x00, 0x00, 0x00, 0x00};

constexpr KeyCell usageCell(std::uint8_t usage) { return {0x00, usage, 0x00, 0x00}; }
constexpr KeyCell macroCell(int slot) { return {0x06, static_cast<std::uint8_t>(slot), 0x00, 0x00}; }

struct FunctionCell {
    std::int32_t code;
    KeyCell cell;
};

// Functions that the keyboard performs from a single cell, in stored order.
inline constexpr std::array<FunctionCell, 20> kFunctionTable = {{
    {65, {0x07, 0x01, 0x00, 0x00}},  // SYS_SHUT_DOWN
    {66, {0x07, 0x02, 0x00, 0x00}},  // SYS_SLEEP
    {67, {0x07, 0x04, 0x00, 0x00}},  // SYS_WAKE
    {112, {0x04, 0x00, 0x01, 0x8A}},  // EMAIL
    {128, {0x04, 0x00, 0x01, 0x92}},  // CACULATOR
    {144, {0x04, 0x00, 0x01, 0x94}},  // MY_COMPUTER
    {52, {0x04, 0x00, 0x02, 0x23}},  // IE_HOME
    {53, {0x04, 0x00, 0x02, 0x24}},  // IE_BACK
    {54, {0x04, 0x00, 0x02, 0x25}},  // IE_FORWARD
    {55, {0x04, 0x00, 0x02, 0x26}},  // IE_STOP
    {56, {0x04, 0x00, 0x02, 0x27}},  // IE_REFRESH
    {57, {0x04, 0x00, 0x02, 0x2A}},  // IE_FAVORITES
    {160, kCellUnassigned},          // STANDARD
    {176, kCellDisabled},            // DISABLED
    {83, {0x00, 0x4C, 0x00, 0x00}},  // OF_DEL
    {84, {0x00, 0x4D, 0x00, 0x00}},  // OF_END
    {85, {0x00, 0x4A, 0x00, 0x00}},  // OF_HOME
    {86, {0x00, 0x49, 0x00, 0x00}},  // OF_INSERT
    {89, {0x00, 0x4B, 0x00, 0x00}},  // OF_PAGE_UP
    {90, {0x00, 0x4E, 0x00, 0x00}},  // OF_PAGE_DOWN
}};

// The cell of a function of the table, or null.
const KeyCell* functionCell(std::int32_t code);

inline constexpr int kBuiltInSteps = 6;

// One step of a built-in macro: a virtual key going down (action 0) or up (1).
struct MacroStep {
    std::uint8_t action;
    std::uint8_t virtualKey;  // 0: no step
};

struct BuiltInMacro {
    std::int32_t code;
    std::array<MacroStep, kBuiltInSteps> steps;
};

// Functions that the keyboard plays as a short key sequence, in stored order.
// Several share a sequence; on read-back the later one wins.
extern const std::array<BuiltInMacro, 14> kBuiltInMacros;

// The built-in macro of a function code, or null.
const BuiltInMacro* builtInMacro(std::int32_t code);

// The slot that a built-in macro plays: one-time, repeat count 1, each step
// an event with delay 1, all else zero.
void buildBuiltInSlot(const BuiltInMacro& macro, const VirtualKeyCodes& codes, MacroSlot& slot);

}  // namespace zr
