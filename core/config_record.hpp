#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zr {

inline constexpr int kGroupCount = 3;
inline constexpr int kKeyCount = 104;
inline constexpr int kMacroKeyCount = 12;
inline constexpr int kExtraKeyCount = 5;
inline constexpr int kMacroEventCount = 1220;
inline constexpr int kMacroNameUnits = 20;
inline constexpr int kInstanceRows = 3;
inline constexpr int kInstanceEntries = 3;

// Function codes of macro keys and extra keys.
inline constexpr std::int32_t kFunctionMacro = 32;
inline constexpr std::int32_t kFunctionStandard = 160;
inline constexpr std::int32_t kFunctionDisabled = 176;

// Stored blocks are copied byte for byte into the settings file and the
// keyboard images, so every structure is packed to the exact stored layout.
#pragma pack(push, 1)

struct MacroEvent {
    std::uint8_t action;  // 0 down, 1 up (for the wheel: 0 up, other down)
    std::uint8_t key;     // HID usage, 240..243 mouse; 0 ends the list
    std::uint16_t delay;  // units of 10 ms
};

struct MacroSlot {
    std::int32_t function;
    std::uint8_t repeatMode;
    std::uint8_t repeatCount;
    char16_t name[kMacroNameUnits];
    MacroEvent events[kMacroEventCount];
    std::uint8_t reserved[2];
};

struct InstanceEntry {
    std::uint8_t enabled;
    std::uint8_t modifier;  // bit number in the HID modifier byte
};

struct LightBlock {
    std::uint8_t effectEnabled;
    std::uint8_t customIndex;
    std::uint8_t customLevel;
    std::uint8_t customPattern[2][kKeyCount];
    std::uint8_t effectMode;
    std::uint8_t effectLevel[3];
};

struct GroupBlock {
    std::uint8_t buttonInfo[kKeyCount];
    MacroSlot macros[kMacroKeyCount];
    std::uint8_t exKeyBtnFun[kExtraKeyCount];
    InstanceEntry instance[kInstanceRows][kInstanceEntries];
    LightBlock light;
};

struct ConfigRecord {
    std::uint8_t groupId;
    std::uint8_t osdEnabled;
    std::uint8_t keyboardMode;
    LightBlock normalLight;
    GroupBlock groups[kGroupCount];
};

#pragma pack(pop)

static_assert(sizeof(MacroEvent) == 4);
static_assert(offsetof(MacroEvent, key) == 1);
static_assert(offsetof(MacroEvent, delay) == 2);

static_assert(sizeof(MacroSlot) == 4928);
static_assert(offsetof(MacroSlot, function) == 0);
static_assert(offsetof(MacroSlot, repeatMode) == 4);
static_assert(offsetof(MacroSlot, repeatCount) == 5);
static_assert(offsetof(MacroSlot, name) == 6);
static_assert(offsetof(MacroSlot, events) == 46);
static_assert(offsetof(MacroSlot, reserved) == 4926);

static_assert(sizeof(InstanceEntry) == 2);
static_assert(offsetof(InstanceEntry, modifier) == 1);

static_assert(sizeof(LightBlock) == 215);
static_assert(offsetof(LightBlock, customIndex) == 1);
static_assert(offsetof(LightBlock, customLevel) == 2);
static_assert(offsetof(LightBlock, customPattern) == 3);
static_assert(offsetof(LightBlock, customPattern) + kKeyCount == 107);
static_assert(offsetof(LightBlock, effectMode) == 211);
static_assert(offsetof(LightBlock, effectLevel) == 212);

static_assert(offsetof(GroupBlock, buttonInfo) == 0);
static_assert(offsetof(GroupBlock, macros) == 104);
static_assert(offsetof(GroupBlock, exKeyBtnFun) == 104 + 12 * 4928);
static_assert(offsetof(GroupBlock, instance) == 104 + 12 * 4928 + 5);
static_assert(sizeof(GroupBlock::instance) == 18);
static_assert(offsetof(GroupBlock, light) == 104 + 12 * 4928 + 5 + 18);
static_assert(sizeof(GroupBlock) == 104 + 12 * 4928 + 5 + 18 + 215);

static_assert(offsetof(ConfigRecord, osdEnabled) == 1);
static_assert(offsetof(ConfigRecord, keyboardMode) == 2);
static_assert(offsetof(ConfigRecord, normalLight) == 3);
static_assert(offsetof(ConfigRecord, groups) == 218);
static_assert(sizeof(ConfigRecord) == 218 + 3 * sizeof(GroupBlock));

void setDefaults(ConfigRecord& record);
void clamp(ConfigRecord& record);

LightBlock& activeLight(ConfigRecord& record);
const LightBlock& activeLight(const ConfigRecord& record);

// True when the global settings or any group's hot-key rows differ.
bool settingsDiffer(const ConfigRecord& previous, const ConfigRecord& current);

// Bit 0: key remaps, lighting or extra keys of group g changed;
// bit 1 + i: macro slot i changed.
std::uint32_t groupChangeMask(const ConfigRecord& previous, const ConfigRecord& current, int g);

// Modifier mask of one hot-key row: the bits of its entries enabled exactly 1.
std::uint8_t instanceMask(const GroupBlock& group, int row);
std::uint8_t instanceMask(const InstanceEntry (&row)[kInstanceEntries]);
// True when two rows have the same non-empty mask; `rows` points at the
// first of the kInstanceRows rows.
bool instanceConflict(const GroupBlock& group);
bool instanceConflict(const InstanceEntry (*rows)[kInstanceEntries]);

// Events before the first one whose key is 0; a full slot has no terminator.
int macroEventCount(const MacroSlot& slot);

bool operator==(const ConfigRecord& a, const ConfigRecord& b);

}  // namespace zr
