#pragma once

#include "core/config_record.hpp"
#include "hid/key_matrix.hpp"

#include <cstddef>
#include <cstdint>

namespace zr {

// The layouts in which the keyboard stores its configuration. Every image is
// a plain block of bytes sent and read back as it is.
#pragma pack(push, 1)

// Lighting as the keyboard stores it, in the settings block for normal mode
// and in each key table for game mode.
struct LightFields {
    std::uint8_t effect;  // effectMode, or 5 for custom pattern mode
    std::uint8_t effectMode;
    std::uint8_t effectLevel[3];
    std::uint8_t customLevel;
    std::uint8_t customIndex;
};

inline constexpr std::uint8_t kCustomPatternEffect = 5;

struct SettingsBlock {
    std::uint8_t keyboardMode;
    std::uint8_t groupId;
    LightFields normalLight;
    std::uint8_t pattern[2][kMatrixBytes];
    std::uint8_t hotKeys[kGroupCount][kInstanceRows];
    std::uint8_t retained[3];  // the keyboard's own; kept as last read
};

struct MacroKeyDescriptor {
    std::uint8_t playMode;
    std::uint8_t repeatCount;
    std::uint8_t zero[4];
    std::uint8_t name[16];  // the first eight UTF-16 code units of the name
};

inline constexpr int kKeyTableCells = 176;

struct KeyTable {
    std::uint8_t cells[kKeyTableCells][4];
    LightFields light;
    std::uint8_t zero1[9];
    MacroKeyDescriptor macros[kMacroKeyCount];
    std::uint8_t zero2[3112];
};

inline constexpr std::uint8_t kPlayOneTime = 8;
inline constexpr std::uint8_t kPlayWhilePressed = 4;
inline constexpr std::uint8_t kPlayStartStop = 2;
inline constexpr std::uint8_t kPlayNotMacro = 1;

inline constexpr int kFrameKeys = 7;

struct MacroFrame {
    std::uint8_t modifiers;  // bit 0 Ctrl, 1 Shift, 2 Alt, 3 GUI
    std::uint8_t keys[kFrameKeys];
    std::uint8_t delayHigh;
    std::uint8_t delayLow;
};

inline constexpr int kMacroImageFrames = 1228;

struct MacroImage {
    MacroFrame frames[kMacroImageFrames];
    std::uint8_t zero[8];
};

struct PatternImage {
    std::uint8_t bits[kMatrixBytes];
    std::uint8_t zero[46];
};

struct KeyLevelTable {
    std::uint8_t level[kMatrixCells][2];  // u16 little-endian per cell number
};

#pragma pack(pop)

static_assert(sizeof(LightFields) == 7);
static_assert(sizeof(SettingsBlock) == 57);
static_assert(offsetof(SettingsBlock, normalLight) == 2);
static_assert(offsetof(SettingsBlock, pattern) == 9);
static_assert(offsetof(SettingsBlock, pattern) + kMatrixBytes == 27);
static_assert(offsetof(SettingsBlock, hotKeys) == 45);
static_assert(offsetof(SettingsBlock, retained) == 54);

static_assert(sizeof(MacroKeyDescriptor) == 22);
static_assert(offsetof(MacroKeyDescriptor, name) == 6);
static_assert(sizeof(KeyTable) == 4096);
static_assert(offsetof(KeyTable, light) == 704);
static_assert(offsetof(KeyTable, zero1) == 711);
static_assert(offsetof(KeyTable, macros) == 720);
static_assert(offsetof(KeyTable, zero2) == 984);

static_assert(sizeof(MacroFrame) == 10);
static_assert(offsetof(MacroFrame, delayHigh) == 8);
static_assert(sizeof(MacroImage) == 12288);
static_assert(sizeof(PatternImage) == 64);
static_assert(sizeof(KeyLevelTable) == 288);

}  // namespace zr
