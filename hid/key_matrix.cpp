/*
 * Converts per-key pattern bytes to and from the 18-byte bit matrix through each key's keyMatrix
 * position.
 */
#include "hid/key_matrix.hpp"

namespace zr {

BitMatrix toBitMatrix(const std::uint8_t (&pattern)[kKeyCount]) {
    BitMatrix bits{};
    for (int k = 0; k < kKeyCount; ++k) {
        if (pattern[k] != 0) bits[keyMatrix[k].byte] |= static_cast<std::uint8_t>(1u << keyMatrix[k].bit);
    }
    return bits;
}

void fromBitMatrix(std::span<const std::uint8_t, kMatrixBytes> bits, std::uint8_t (&pattern)[kKeyCount]) {
    // Every key's byte is rewritten, to 0 or 1.
    for (int k = 0; k < kKeyCount; ++k) pattern[k] = (bits[keyMatrix[k].byte] >> keyMatrix[k].bit) & 1u;
}

}  // namespace zr
