/*
 * Turns messages into datagrams and back: a fixed 40-byte header in host layout and byte order,
 * followed by the copy-data block when there is one. Decoding refuses anything whose header, size
 * or kind does not match exactly. The picture-path helpers build and read a fixed 256-unit UTF-16
 * little-endian block, with readOsdPathBlock naming the first fault found.
 */
#include "platform/message.hpp"

#include "core/names.hpp"
#include "core/text_codec.hpp"

#include <cstring>
#include <utility>

namespace zr::platform {
namespace {

constexpr std::uint32_t kMagic = 0x3134525A;  // "ZR41"

// Copied whole with memcpy, so its layout is the wire format; the asserts below pin its size and
// offsets.
struct Header {
    std::uint32_t magic;
    std::uint32_t message;
    std::int64_t wParam;
    std::int64_t lParam;
    std::uint64_t copyDataTag;
    std::uint32_t copyDataSize;
    std::uint32_t reserved;
};
static_assert(sizeof(Header) == 40);
static_assert(offsetof(Header, wParam) == 8);
static_assert(offsetof(Header, copyDataSize) == 32);

}  // namespace

std::vector<std::uint8_t> encodeMessage(const Message& message) {
    // A longer block is cut, so 5000 bytes go out as 4096 with copyDataSize 4096.
    const std::size_t size = message.copyData.size() > kMaxCopyData ? kMaxCopyData : message.copyData.size();
    const Header header{kMagic,        message.message,
                        message.wParam, message.lParam,
                        message.copyDataTag, static_cast<std::uint32_t>(size), 0};
    std::vector<std::uint8_t> out(sizeof header + size);
    std::memcpy(out.data(), &header, sizeof header);
    if (size > 0) std::memcpy(out.data() + sizeof header, message.copyData.data(), size);
    return out;
}

std::optional<Message> decodeMessage(std::span<const std::uint8_t> datagram) {
    Header header{};
    if (datagram.size() < sizeof header) return std::nullopt;
    std::memcpy(&header, datagram.data(), sizeof header);
    const std::size_t payload = datagram.size() - sizeof header;
    // The stated size must equal the bytes actually received: 40 + 10 bytes claiming 12 are
    // refused.
    if (header.magic != kMagic || header.reserved != 0 || header.copyDataSize != payload ||
        payload > kMaxCopyData)
        return std::nullopt;
    // Only the copy-data message may carry a block.
    if (payload > 0 && header.message != msg::kCopyData) return std::nullopt;
    Message message{header.message, header.wParam, header.lParam, header.copyDataTag, {}};
    message.copyData.assign(datagram.begin() + sizeof header, datagram.end());
    return message;
}

std::vector<std::uint8_t> osdPathBlock(const std::string& utf8Path) {
    // Zero-filled, so every unit after the path stays zero.
    std::vector<std::uint8_t> block(msg::kOsdBlockBytes, 0);
    const std::u16string path = utf8ToUtf16(utf8Path);
    // The last unit always stays zero, so the path is terminated.
    const std::size_t units = std::min<std::size_t>(path.size(), msg::kOsdPathUnits - 1);
    for (std::size_t i = 0; i < units; ++i) {
        // Units are written low byte first, whatever the host's byte order.
        block[2 * i] = static_cast<std::uint8_t>(path[i] & 0xFF);
        block[2 * i + 1] = static_cast<std::uint8_t>(path[i] >> 8);
    }
    return block;
}

namespace {

// The code units up to the first zero; whether a zero was found.
std::pair<std::u16string, bool> unitsUpToZero(std::span<const std::uint8_t> block) {
    std::u16string units;
    // i + 1 < size stops before a lone last byte, so an odd block's final byte is ignored.
    for (std::size_t i = 0; i + 1 < block.size(); i += 2) {
        const auto unit = static_cast<char16_t>(block[i] | (block[i + 1] << 8));
        if (unit == 0) return {std::move(units), true};
        units.push_back(unit);
    }
    return {std::move(units), false};
}

}  // namespace

std::string osdPathFromBlock(std::span<const std::uint8_t> block) { return utf16ToUtf8(unitsUpToZero(block).first); }

OsdPathRead readOsdPathBlock(std::span<const std::uint8_t> block) {
    // Checks run in this order, so an oversized odd block reports Oversized.
    if (block.size() > msg::kOsdBlockBytes) return {{}, OsdBlockFault::Oversized};
    if (block.size() % 2 != 0) return {{}, OsdBlockFault::OddLength};
    auto [units, terminated] = unitsUpToZero(block);
    if (!terminated) return {{}, OsdBlockFault::Unterminated};
    if (units.empty()) return {{}, OsdBlockFault::EmptyPath};
    return {utf16ToUtf8(units), OsdBlockFault::None};
}

const char* describe(OsdBlockFault fault) {
    switch (fault) {
        case OsdBlockFault::None: return "a picture path";
        case OsdBlockFault::Oversized: return "a block larger than 512 bytes";
        case OsdBlockFault::OddLength: return "a block of an odd number of bytes";
        case OsdBlockFault::Unterminated: return "a path without its terminating zero";
        case OsdBlockFault::EmptyPath: return "an empty path";
    }
    // Reached only for a value outside the named enumerators.
    return "an unknown block";
}

}  // namespace zr::platform
