/*
 * Builds and checks the 64-byte output reports. makeReport fills the fields, stores both address
 * words little-endian and seals the report with a CRC-16 XMODEM over all 64 bytes. checksumValid
 * recomputes that CRC on a copy whose checksum bytes are zeroed, then compares it with the stored
 * bytes.
 */
#include "hid/keyboard_report.hpp"

#include "core/bytes.hpp"
#include "hid/crc16.hpp"

#include <algorithm>

namespace zr {
namespace {

void putU32(std::uint8_t (&out)[4], std::uint32_t value) {
    // Least significant byte first, so 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t getU32(const std::uint8_t (&in)[4]) {
    std::uint32_t value = 0;
    // Walks from the top byte down so in[0] ends up lowest, undoing putU32.
    for (int i = 3; i >= 0; --i) value = value << 8 | in[i];
    return value;
}

// Taken by value, so zeroing the checksum leaves the caller's report intact and matches how
// makeReport sealed it.
std::uint16_t checksumOf(KeyboardReport report) {
    report.checksum[0] = 0;
    report.checksum[1] = 0;
    return crc16Xmodem(asBytes(report));
}

}  // namespace

KeyboardReport makeReport(Command command, std::uint8_t subCommand, std::uint32_t first, std::uint32_t last,
                          std::span<const std::uint8_t> payload) {
    KeyboardReport report{};
    report.command = static_cast<std::uint8_t>(command);
    report.subCommand = subCommand;
    putU32(report.first, first);
    putU32(report.last, last);
    std::copy_n(payload.begin(), std::min(payload.size(), kReportPayload), report.payload);
    // The checksum bytes are still zero from value-initialisation here, as checksumOf requires.
    const std::uint16_t crc = crc16Xmodem(asBytes(report));
    report.checksum[0] = static_cast<std::uint8_t>(crc & 0xFF);
    report.checksum[1] = static_cast<std::uint8_t>(crc >> 8);
    return report;
}

std::uint32_t reportFirst(const KeyboardReport& report) { return getU32(report.first); }
std::uint32_t reportLast(const KeyboardReport& report) { return getU32(report.last); }

bool checksumValid(const KeyboardReport& report) {
    const std::uint16_t crc = checksumOf(report);
    return report.checksum[0] == (crc & 0xFF) && report.checksum[1] == (crc >> 8);
}

}  // namespace zr
