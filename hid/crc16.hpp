#pragma once

#include <cstdint>
#include <span>

namespace zr {

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final XOR.
std::uint16_t crc16Xmodem(std::span<const std::uint8_t> bytes);

}  // namespace zr
