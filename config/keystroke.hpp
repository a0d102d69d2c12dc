#pragma once

#include "pawl/pawl.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace zr::config {

// How the receivers of the hook's keystroke message (1034) read it.

inline constexpr bool IsKeyRelease(std::int64_t lParam) { return (lParam & pawl::kReleaseFlag) != 0; }

inline constexpr bool IsMouseMessage(std::int64_t wParam) {
    return std::find(std::begin(pawl::kMouseMessages), std::end(pawl::kMouseMessages), wParam) !=
           std::end(pawl::kMouseMessages);
}

// The virtual key of a keystroke. The Japanese keys (Katakana/Hiragana, Ro,
// Henkan, Muhenkan, Yen) are told by their scan codes, since layouts give
// them virtual keys of their own or none.
inline constexpr int KeystrokeVirtualKey(std::int64_t wParam) {
    switch ((wParam >> 16) & 0xFF) {
        case 0x70: return 136;
        case 0x73: return 153;
        case 0x79: return 151;
        case 0x7B: return 152;
        case 0x7D: return 60;
        default: return static_cast<int>(wParam & 0xFF);
    }
}

}  // namespace zr::config
