/*
 * Converts a per-key custom pattern to and from its bit-matrix image, leaving the 46 trailing
 * bytes zero.
 */
#include "hid/pattern_image.hpp"

#include <cstring>
#include <span>

namespace zr {

PatternImage encodePatternImage(const std::uint8_t (&pattern)[kKeyCount]) {
    PatternImage image{};
    const BitMatrix bits = toBitMatrix(pattern);
    std::memcpy(image.bits, bits.data(), bits.size());
    return image;
}

void decodePatternImage(const PatternImage& image, std::uint8_t (&pattern)[kKeyCount]) {
    fromBitMatrix(std::span<const std::uint8_t, kMatrixBytes>(image.bits), pattern);
}

}  // namespace zr
