#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zr::platform {

// A window message as it travels between programs: the message number and
// its two parameters, plus the copied block of WM_COPYDATA.
struct Message {
    std::uint32_t message = 0;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
    std::uint64_t copyDataTag = 0;  // dwData of WM_COPYDATA
    std::vector<std::uint8_t> copyData;

    bool operator==(const Message&) const = default;
};

inline constexpr std::size_t kMaxCopyData = 4096;

// Wire form of one datagram: a fixed header, then the copied block for WM_COPYDATA.
std::vector<std::uint8_t> encodeMessage(const Message& message);
// Nothing for a datagram of the wrong size or kind.
std::optional<Message> decodeMessage(std::span<const std::uint8_t> datagram);

// The copy-data block that carries a picture path to the on-screen display:
// 256 UTF-16 code units, zero-terminated, the rest zero.
std::vector<std::uint8_t> osdPathBlock(const std::string& utf8Path);
// The path up to the first zero unit, whatever else is wrong with the block.
std::string osdPathFromBlock(std::span<const std::uint8_t> block);

// What keeps a block from naming a picture: more than 512 bytes, an odd
// number of bytes, no terminating zero unit, or an empty path.
enum class OsdBlockFault { None, Oversized, OddLength, Unterminated, EmptyPath };

struct OsdPathRead {
    std::string path;  // empty unless fault is None
    OsdBlockFault fault = OsdBlockFault::None;
};

OsdPathRead readOsdPathBlock(std::span<const std::uint8_t> block);
const char* describe(OsdBlockFault fault);

}  // namespace zr::platform
