#pragma once

#include <cstdint>

// Codes of the keyboard's KeyEvent reports: what the user changed with the
// keyboard's own keys.
namespace zr::event {

inline constexpr std::uint8_t kProfile = 176;     // + profile 0..2
inline constexpr std::uint8_t kMode = 184;        // + mode 0..1
inline constexpr std::uint8_t kMacroKey = 192;    // + macro key 0..11
inline constexpr std::uint8_t kEffect = 208;      // + effect 0..4
inline constexpr std::uint8_t kCustom = 213;      // + pattern 0..1
inline constexpr std::uint8_t kRecord = 215;      // + pattern 0..1
inline constexpr std::uint8_t kLevel = 217;       // + level 0..4
inline constexpr std::uint8_t kRecordStop = 222;

}  // namespace zr::event
