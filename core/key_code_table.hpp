#pragma once

#include <cstdint>
#include <span>

namespace zr {

// One key as the three numbering schemes see it: the HID usage the keyboard
// sends, the Windows virtual key by which the programs name keys, and the
// set-1 scan code, sent with the E0 prefix when `extended` is set.
struct KeyCodeRow {
    std::uint8_t usage;
    std::uint8_t virtualKey;
    std::uint8_t scanCode;
    bool extended;
};

// The rows in search order. Rows with virtual key 0 only make their usage
// known; rows sharing a scan code list the non-extended key first.
std::span<const KeyCodeRow> keyCodeTable();

// Macro events name the mouse with usages above the keyboard's own.
inline constexpr int kUsageMouseLeft = 240;
inline constexpr int kUsageMouseRight = 241;
inline constexpr int kUsageMouseMiddle = 242;
inline constexpr int kUsageMouseWheel = 243;

// The mouse buttons' virtual keys are their button-down message numbers.
inline constexpr int kVirtualKeyMouseLeft = 513;
inline constexpr int kVirtualKeyMouseRight = 516;
inline constexpr int kVirtualKeyMouseMiddle = 519;

// The scan-code side of the table stands in for a keyboard layout's mapping
// between virtual keys and scan codes; key positions are the same in every
// layout, only the characters differ. A scan code with the E0 prefix is
// written 0xE0nn.

// Scan code of a virtual key, 0 when the key has no position of its own.
// The generic Shift, Ctrl and Alt give the scan code of their left key.
int scanCodeOfVirtualKey(int virtualKey);

// Virtual key at a scan code, with Shift, Ctrl and Alt reported generically
// (16, 17, 18) whichever side they are on; 0 when none.
int virtualKeyOfScanCode(int scanCode);

// Virtual key at a scan code, telling the left and right keys apart; 0 when none.
int distinctVirtualKeyOfScanCode(int scanCode);

// HID usage of a virtual key, 0 when the key has none.
std::uint8_t usageFromVirtualKey(int virtualKey);

// Virtual key of a HID usage (513, 516, 519 for the mouse buttons), 0 when none.
int virtualKeyFromUsage(int usage);

}  // namespace zr
