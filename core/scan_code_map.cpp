#include "core/scan_code_map.hpp"

#include <array>

namespace zr {
namespace {

struct ScanCodeEntry {
    std::uint8_t code;
    bool extended;
    std::uint16_t linuxKey;
};

// Without prefix, 01..53 (Esc to keypad full stop) are numbered alike in both
// schemes. Then: 54 Alt+Print Screen (KEY_SYSRQ), 56 the key between left
// Shift and Z, 57 and 58 F11 and F12, 59 keypad =, 64..6E F13..F23, 70
// Katakana/Hiragana, 73 Ro, 76 F24, 79 Henkan, 7B Muhenkan, 7D Yen. With E0:
// keypad Enter, right Ctrl, keypad /, Print Screen, right Alt, the navigation
// block and arrows, both Windows keys, Menu, Power, Sleep, Wake. Pause sends
// E1 1D 45, which no entry here can hold. KEY_SYSRQ appears twice; from the
// Linux side the first entry wins, the position the key-code table knows.
constexpr auto kEntries = std::to_array<ScanCodeEntry>({
    {0x01, false, 1}, {0x02, false, 2}, {0x03, false, 3}, {0x04, false, 4}, {0x05, false, 5}, {0x06, false, 6},
    {0x07, false, 7}, {0x08, false, 8}, {0x09, false, 9}, {0x0A, false, 10}, {0x0B, false, 11}, {0x0C, false, 12},
    {0x0D, false, 13}, {0x0E, false, 14}, {0x0F, false, 15}, {0x10, false, 16}, {0x11, false, 17}, {0x12, false, 18},
    {0x13, false, 19}, {0x14, false, 20}, {0x15, false, 21}, {0x16, false, 22}, {0x17, false, 23}, {0x18, false, 24},
    {0x19, false, 25}, {0x1A, false, 26}, {0x1B, false, 27}, {0x1C, false, 28}, {0x1D, false, 29}, {0x1E, false, 30},
    {0x1F, false, 31}, {0x20, false, 32}, {0x21, false, 33}, {0x22, false, 34}, {0x23, false, 35}, {0x24, false, 36},
    {0x25, false, 37}, {0x26, false, 38}, {0x27, false, 39}, {0x28, false, 40}, {0x29, false, 41}, {0x2A, false, 42},
    {0x2B, false, 43}, {0x2C, false, 44}, {0x2D, false, 45}, {0x2E, false, 46}, {0x2F, false, 47}, {0x30, false, 48},
    {0x31, false, 49}, {0x32, false, 50}, {0x33, false, 51}, {0x34, false, 52}, {0x35, false, 53}, {0x36, false, 54},
    {0x37, false, 55}, {0x38, false, 56}, {0x39, false, 57}, {0x3A, false, 58}, {0x3B, false, 59}, {0x3C, false, 60},
    {0x3D, false, 61}, {0x3E, false, 62}, {0x3F, false, 63}, {0x40, false, 64}, {0x41, false, 65}, {0x42, false, 66},
    {0x43, false, 67}, {0x44, false, 68}, {0x45, false, 69}, {0x46, false, 70}, {0x47, false, 71}, {0x48, false, 72},
    {0x49, false, 73}, {0x4A, false, 74}, {0x4B, false, 75}, {0x4C, false, 76}, {0x4D, false, 77}, {0x4E, false, 78},
    {0x4F, false, 79}, {0x50, false, 80}, {0x51, false, 81}, {0x52, false, 82}, {0x53, false, 83}, {0x54, false, 99},
    {0x56, false, 86}, {0x57, false, 87}, {0x58, false, 88}, {0x59, false, 117}, {0x64, false, 183}, {0x65, false, 184},
    {0x66, false, 185}, {0x67, false, 186}, {0x68, false, 187}, {0x69, false, 188}, {0x6A, false, 189}, {0x6B, false, 190},
    {0x6C, false, 191}, {0x6D, false, 192}, {0x6E, false, 193}, {0x70, false, 93}, {0x73, false, 89}, {0x76, false, 194},
    {0x79, false, 92}, {0x7B, false, 94}, {0x7D, false, 124}, {0x1C, true, 96}, {0x1D, true, 97},
    {0x35, true, 98}, {0x37, true, 99}, {0x38, true, 100}, {0x47, true, 102}, {0x48, true, 103}, {0x49, true, 104},
    {0x4B, true, 105}, {0x4D, true, 106}, {0x4F, true, 107}, {0x50, true, 108}, {0x51, true, 109}, {0x52, true, 110},
    {0x53, true, 111}, {0x5B, true, 125}, {0x5C, true, 126}, {0x5D, true, 127}, {0x5E, true, 116}, {0x5F, true, 142},
    {0x63, true, 143},
});

}  // namespace

int linuxKeyFromScanCode(ScanCode scanCode) {
    for (const ScanCodeEntry& entry : kEntries) {
        if (entry.code == scanCode.code && entry.extended == scanCode.extended) return entry.linuxKey;
    }
    return 0;
}

std::optional<ScanCode> scanCodeFromLinuxKey(int linuxKey) {
    for (const ScanCodeEntry& entry : kEntries) {
        if (entry.linuxKey == linuxKey) return ScanCode{entry.code, entry.extended};
    }
    return std::nullopt;
}

}  // namespace zr
