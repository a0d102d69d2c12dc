#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zr {

inline constexpr std::size_t kReportSize = 64;
inline constexpr std::size_t kReportPayload = 52;

enum class Command : std::uint8_t { direct = 6, memory = 7 };

namespace sub {
inline constexpr std::uint8_t kReadMemory = 0;
inline constexpr std::uint8_t kWriteMemory = 1;
inline constexpr std::uint8_t kPrepareRange = 2;
inline constexpr std::uint8_t kEndDownload = 3;
inline constexpr std::uint8_t kSetProfile = 5;
inline constexpr std::uint8_t kSetLighting = 8;
inline constexpr std::uint8_t kSetKeyLevels = 9;
inline constexpr std::uint8_t kSetMode = 10;
inline constexpr std::uint8_t kSetHotKeys = 11;
}  // namespace sub

// First data byte of an input report (after the report number).
inline constexpr std::uint8_t kInputReadReply = 7;
inline constexpr std::uint8_t kInputKeyEvent = 8;
// Memory bytes that one read reply carries.
inline constexpr std::size_t kReadReplyBytes = 62;

// One report to the keyboard. Multi-byte fields are little-endian, so they
// are kept as bytes and read through the accessors.
#pragma pack(push, 1)
struct KeyboardReport {
    std::uint8_t command;
    std::uint8_t subCommand;
    std::uint8_t checksum[2];
    std::uint8_t first[4];
    std::uint8_t last[4];
    std::uint8_t payload[kReportPayload];
};
#pragma pack(pop)

static_assert(sizeof(KeyboardReport) == kReportSize);
static_assert(offsetof(KeyboardReport, first) == 4);
static_assert(offsetof(KeyboardReport, payload) == 12);

// A sealed report: zero where unused, payload truncated to 52 bytes, checksum
// over all 64 bytes computed with the checksum bytes zero.
KeyboardReport makeReport(Command command, std::uint8_t subCommand, std::uint32_t first, std::uint32_t last,
                          std::span<const std::uint8_t> payload);

std::uint32_t reportFirst(const KeyboardReport& report);
std::uint32_t reportLast(const KeyboardReport& report);
bool checksumValid(const KeyboardReport& report);

}  // namespace zr
