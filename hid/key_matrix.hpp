#pragma once

#include "core/config_record.hpp"

#include <array>
#include <cstdint>
#include <span>

namespace zr {

// The keyboard addresses a key by matrix position: byte 0..17, bit 0..7.
struct MatrixPosition {
    std::uint8_t byte;
    std::uint8_t bit;

    constexpr int cell() const { return byte * 8 + bit; }
};

inline constexpr int kMatrixBytes = 18;
inline constexpr int kMatrixCells = kMatrixBytes * 8;

// Position of every key index.
inline constexpr std::array<MatrixPosition, kKeyCount> keyMatrix = {{
    {0, 5},   {1, 5},   {2, 5},   {3, 5},   {4, 5},   {5, 5},   {6, 5},   {7, 5},   {8, 5},   {9, 5},   // 0..9
    {10, 5},  {11, 5},  {12, 5},  {15, 4},  {16, 4},  {17, 4},  {1, 4},   {2, 4},   {3, 4},   {4, 4},   // 10..19
    {5, 4},   {6, 4},   {7, 4},   {8, 4},   {9, 4},   {10, 4},  {11, 4},  {12, 4},  {13, 4},  {14, 3},  // 20..29
    {14, 4},  {15, 3},  {16, 3},  {17, 3},  {14, 5},  {12, 6},  {12, 7},  {17, 7},  {1, 3},   {2, 3},   // 30..39
    {3, 3},   {4, 3},   {5, 3},   {6, 3},   {7, 3},   {8, 3},   {9, 3},   {10, 3},  {11, 3},  {12, 3},  // 40..49
    {13, 3},  {15, 2},  {16, 2},  {17, 2},  {15, 5},  {13, 6},  {13, 7},  {17, 6},  {1, 2},   {2, 2},   // 50..59
    {3, 2},   {4, 2},   {5, 2},   {6, 2},   {7, 2},   {8, 2},   {9, 2},   {10, 2},  {11, 2},  {12, 2},  // 60..69
    {14, 2},  {16, 5},  {14, 6},  {14, 7},  {1, 1},   {3, 1},   {4, 1},   {5, 1},   {6, 1},   {7, 1},   // 70..79
    {8, 1},   {9, 1},   {10, 1},  {11, 1},  {12, 1},  {14, 1},  {15, 1},  {17, 5},  {15, 6},  {15, 7},  // 80..89
    {17, 1},  {1, 0},   {2, 0},   {3, 0},   {6, 0},   {10, 0},  {11, 0},  {13, 0},  {14, 0},  {15, 0},  // 90..99
    {16, 0},  {16, 1},  {16, 6},  {16, 7},                                                              // 100..103
}};

// Key index that shares its position with each macro key G1..G17. G1..G12 are
// the twelve macro slots of a group, G13..G17 its five extra keys.
inline constexpr int kMacroKeyPositions = kMacroKeyCount + kExtraKeyCount;
inline constexpr std::array<std::uint8_t, kMacroKeyPositions> macroKeyIndex = {
    87, 88, 89, 71, 72, 73, 54, 55, 56, 34, 35, 36, 37, 57, 90, 103, 102};

// The key index at the Left Ctrl position, which always sends Left Ctrl.
inline constexpr int kLeftCtrlKeyIndex = 92;

constexpr MatrixPosition macroKeyPosition(int n) { return keyMatrix[macroKeyIndex[n]]; }

namespace detail {
constexpr bool positionsDistinct() {
    for (int a = 0; a < kKeyCount; ++a) {
        if (keyMatrix[a].byte >= kMatrixBytes || keyMatrix[a].bit > 7) return false;
        for (int b = a + 1; b < kKeyCount; ++b)
            if (keyMatrix[a].cell() == keyMatrix[b].cell()) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::positionsDistinct());

// One bit per key at its matrix position.
using BitMatrix = std::array<std::uint8_t, kMatrixBytes>;

// Bit set for every key whose pattern byte is nonzero.
BitMatrix toBitMatrix(const std::uint8_t (&pattern)[kKeyCount]);
// Pattern byte 1 for every key whose bit is set, else 0.
void fromBitMatrix(std::span<const std::uint8_t, kMatrixBytes> bits, std::uint8_t (&pattern)[kKeyCount]);

}  // namespace zr
