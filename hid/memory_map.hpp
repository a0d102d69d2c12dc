/*
 * Fixes where each image lies in the 512 KiB memory. The settings block sits at address 64. Each
 * profile has a 0x29000-byte region from 0x2000 holding the key table, the macro images 0x3000
 * apart from offset 0x1000, and the pattern images 0x2000 apart from offset 0x25000. blockAddress
 * and blockSize let callers name a block by kind, profile and index.
 */
#pragma once

#include "hid/memory_images.hpp"

#include <cstddef>
#include <cstdint>

namespace zr {

// Where the images lie in the keyboard's configuration memory.
inline constexpr std::uint32_t kMemorySize = 512 * 1024;

inline constexpr std::uint32_t kSettingsFirst = 64;
inline constexpr std::uint32_t kSettingsLast = kSettingsFirst + sizeof(SettingsBlock) - 1;

// Profile 1 begins at 0x2000 + 0x29000 = 0x2B000.
constexpr std::uint32_t profileBase(int p) { return 0x2000 + static_cast<std::uint32_t>(p) * 0x29000; }
constexpr std::uint32_t keyTableAddress(int p) { return profileBase(p); }
// Macro key 0 of profile 1 lies at 0x2B000 + 0x1000 = 0x2C000; each 12288-byte image fills its
// 0x3000 stride exactly.
constexpr std::uint32_t macroImageAddress(int p, int i) {
    return profileBase(p) + 0x1000 + static_cast<std::uint32_t>(i) * 0x3000;
}
// Pattern 1 of profile 2: 0x2000 + 2 * 0x29000 + 0x25000 + 0x2000 = 0x7B000.
constexpr std::uint32_t patternImageAddress(int p, int j) {
    return profileBase(p) + 0x25000 + static_cast<std::uint32_t>(j) * 0x2000;
}

static_assert(kSettingsLast == 120);
static_assert(macroImageAddress(1, 0) == 0x2C000);
static_assert(patternImageAddress(2, 1) == 0x7B000);
static_assert(patternImageAddress(2, 1) + sizeof(PatternImage) <= kMemorySize);

// The block that a read brings back.
enum class BlockKind : std::uint8_t { settings = 1, keyTable = 2, macroImage = 3, patternImage = 4 };

// Where a block lies and how long it is: profile p, index i (macro key or
// custom pattern; 0 where there is none).
constexpr std::uint32_t blockAddress(BlockKind kind, int p, int i) {
    switch (kind) {
        case BlockKind::settings: return kSettingsFirst;
        case BlockKind::keyTable: return keyTableAddress(p);
        case BlockKind::macroImage: return macroImageAddress(p, i);
        case BlockKind::patternImage: return patternImageAddress(p, i);
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

constexpr std::size_t blockSize(BlockKind kind) {
    switch (kind) {
        case BlockKind::settings: return sizeof(SettingsBlock);
        case BlockKind::keyTable: return sizeof(KeyTable);
        case BlockKind::macroImage: return sizeof(MacroImage);
        case BlockKind::patternImage: return sizeof(PatternImage);
    }
    return 0;
}

constexpr std::uint32_t blockLast(BlockKind kind, int p, int i) {
    // Inclusive end: the settings block ends at 64 + 57 - 1 = 120.
    return blockAddress(kind, p, i) + static_cast<std::uint32_t>(blockSize(kind)) - 1;
}

static_assert(blockLast(BlockKind::settings, 0, 0) == kSettingsLast);
static_assert(blockLast(BlockKind::patternImage, 0, 0) == 0x2703F);

// The macro image at 12288 bytes outweighs the key table (4096), pattern image (64) and settings
// block (57).
inline constexpr std::size_t kLargestBlock = sizeof(MacroImage);

}  // namespace zr
