#pragma once

#include <QPoint>

#include <cstdint>

// The numbered messages between the controls and windows of the
// configuration program, and the packing of their parameters.
namespace zr::msg {

inline constexpr std::uint32_t kCommand = 0x0111;    // WM_COMMAND: wParam code, lParam control handle
inline constexpr std::uint32_t kMouseMove = 0x0200;  // WM_MOUSEMOVE: wParam key flags, lParam point

// Command codes (wParam of kCommand) sent by skinned buttons.
inline constexpr std::int64_t kButtonClicked = 0;
inline constexpr std::int64_t kToggleReleased = 23;
inline constexpr std::int64_t kRepeatTick = 122;
inline constexpr std::int64_t kRightButton = 0xFF << 16;  // high word 0xFF, low word the identifier 0

// Key flags of a mouse message.
inline constexpr std::int64_t kLeftButtonFlag = 0x0001;
inline constexpr std::int64_t kRightButtonFlag = 0x0002;
inline constexpr std::int64_t kShiftFlag = 0x0004;
inline constexpr std::int64_t kControlFlag = 0x0008;
inline constexpr std::int64_t kMiddleButtonFlag = 0x0010;

inline constexpr std::uint32_t kMenuChoice = 1281;  // drop-down menu -> owner: the chosen item
inline constexpr std::uint32_t kMenuExtra = 1284;   // drop-down menu -> owner: its extra button
inline constexpr std::uint32_t kPopupDone = 1283;  // popup -> owner: the popup, 0 done or -1 cancelled
inline constexpr std::uint32_t kMacroLineDoubleClick = 9536;  // macro list -> editor: line, 1 delay column or 0 key column

inline constexpr std::uint32_t kListRightClick = 0x3400;  // list box -> notify window or parent: index, item data
inline constexpr std::uint32_t kListLeftDown = 0x3402;    // list box -> parent: hovered index, list handle
inline constexpr std::uint32_t kListLeftUp = 0x3403;      // list box -> parent: hovered index, list handle

inline constexpr std::int64_t makeLong(std::int64_t low, std::int64_t high) {
    return ((high & 0xFFFF) << 16) | (low & 0xFFFF);
}
inline constexpr int lowWord(std::int64_t value) { return static_cast<int>(value & 0xFFFF); }
inline constexpr int highWord(std::int64_t value) { return static_cast<int>((value >> 16) & 0xFFFF); }

// A point travels as two signed 16-bit words, x low and y high.
inline constexpr std::int64_t packPoint(QPoint point) { return makeLong(point.x(), point.y()); }
inline constexpr QPoint unpackPoint(std::int64_t value) {
    return {static_cast<std::int16_t>(lowWord(value)), static_cast<std::int16_t>(highWord(value))};
}

}  // namespace zr::msg
