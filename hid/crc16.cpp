/*
 * Computes the 16-bit XMODEM checksum of a byte span using a 256-entry table built at compile
 * time.
 */
#include "hid/crc16.hpp"

#include <array>

namespace zr {
namespace {

constexpr std::array<std::uint16_t, 256> makeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned crc = byte << 8;
        // Shifts the most significant bit out first and XORs in 0x1021 when it was set.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        table[byte] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

constexpr auto kTable = makeTable();

}  // namespace

std::uint16_t crc16Xmodem(std::span<const std::uint8_t> bytes) {
    unsigned crc = 0;
    // The table index is the checksum's high byte XOR the input byte; the mask keeps crc within 16
    // bits, since unsigned is wider.
    for (const std::uint8_t byte : bytes) crc = ((crc << 8) ^ kTable[((crc >> 8) ^ byte) & 0xFF]) & 0xFFFF;
    return static_cast<std::uint16_t>(crc);
}

}  // namespace zr
