#include "core/names.hpp"
#include "platform/message.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zr::platform {
namespace {

std::vector<std::uint8_t> blockOf(const std::u16string& units, std::size_t size) {
    std::vector<std::uint8_t> block(size, 0);
    for (std::size_t i = 0; i < units.size() && 2 * i + 1 < size; ++i) {
        block[2 * i] = static_cast<std::uint8_t>(units[i] & 0xFF);
        block[2 * i + 1] = static_cast<std::uint8_t>(units[i] >> 8);
    }
    return block;
}

TEST(OsdPathBlock, NamesAPictureOnlyWhenSizedAndTerminated) {
    const std::u16string path = u"/usr/lib/zr440/OSD/Led_50%.png";
    const std::u16string longest(255, u'x');
    struct Case {
        const char* what;
        std::vector<std::uint8_t> block;
        OsdBlockFault fault;
    };
    const Case cases[] = {
        {"the service's block", blockOf(path, msg::kOsdBlockBytes), OsdBlockFault::None},
        {"a shorter block", blockOf(path, 2 * path.size() + 2), OsdBlockFault::None},
        {"255 units and the zero", blockOf(longest, msg::kOsdBlockBytes), OsdBlockFault::None},
        {"256 units, no zero", blockOf(std::u16string(256, u'x'), msg::kOsdBlockBytes), OsdBlockFault::Unterminated},
        {"cut before its zero", blockOf(path, 2 * path.size()), OsdBlockFault::Unterminated},
        {"larger than 512 bytes", blockOf(path, msg::kOsdBlockBytes + 2), OsdBlockFault::Oversized},
        {"an odd byte count", blockOf(path, msg::kOsdBlockBytes - 1), OsdBlockFault::OddLength},
        {"all zero", blockOf(u"", msg::kOsdBlockBytes), OsdBlockFault::EmptyPath},
        {"no bytes at all", {}, OsdBlockFault::Unterminated},
    };
    for (const Case& c : cases) {
        const OsdPathRead read = readOsdPathBlock(c.block);
        EXPECT_EQ(read.fault, c.fault) << c.what;
        EXPECT_EQ(read.path.empty(), c.fault != OsdBlockFault::None) << c.what;
    }
    EXPECT_EQ(readOsdPathBlock(osdPathBlock("/opt/OSD/Profile 2.png")).path, "/opt/OSD/Profile 2.png");
}

}  // namespace
}  // namespace zr::platform
