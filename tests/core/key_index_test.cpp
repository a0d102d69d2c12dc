/*
 * Checks each key index against its virtual key and default code. Index 92 shares index 91's code,
 * and unused or negative indexes give zero for both.
 */
#include "core/key_index.hpp"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(KeyIndex, DefaultCodesFollowTheVirtualKeysWithLeftWindowsSendingLeftCtrl) {
    struct Case {
        int index;
        int virtualKey;
        int code;
    };
    for (const Case c : {Case{0, 0x1B, 0x29}, Case{59, 0x41, 0x04}, Case{70, 0x0D, 0x28}, Case{91, 0xA2, 0xE0},
                         Case{92, 0x5B, 0xE0}, Case{98, 0xA3, 0xE4}, Case{96, 0, 0}, Case{103, 0x6E, 0x63},
                         Case{104, 0, 0}, Case{-1, 0, 0}}) {
        EXPECT_EQ(virtualKeyOfKeyIndex(c.index), c.virtualKey) << c.index;
        EXPECT_EQ(defaultKeyCode(c.index), c.code) << c.index;
    }
}

}  // namespace
}  // namespace zr
