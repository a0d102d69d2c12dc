#include "core/key_code_table.hpp"
#include "core/scan_code_map.hpp"

#include <gtest/gtest.h>

#include <set>

namespace zr {
namespace {

TEST(KeyCodeTable, HoldsTheRowsInSearchOrder) {
    const auto rows = keyCodeTable();
    ASSERT_EQ(rows.size(), 151u);
    EXPECT_EQ(rows.front().usage, 0x04);
    EXPECT_EQ(rows.front().virtualKey, 0x41);
    EXPECT_EQ(rows.back().usage, 0x39);
    EXPECT_EQ(rows.back().virtualKey, 0xF0);
    // Rows sharing a scan code list the plain key before the extended one.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[i].scanCode != 0 && rows[i].scanCode == rows[j].scanCode) {
                EXPECT_FALSE(rows[i].extended && !rows[j].extended) << std::hex << int(rows[i].usage);
            }
        }
    }
}

TEST(KeyCodeTable, LeftAndRightModifiersKeepTheirSide) {
    EXPECT_EQ(usageFromVirtualKey(162), 0xE0);  // left Ctrl
    EXPECT_EQ(usageFromVirtualKey(163), 0xE4);  // right Ctrl, extended
    EXPECT_EQ(usageFromVirtualKey(164), 0xE2);
    EXPECT_EQ(usageFromVirtualKey(165), 0xE6);
    EXPECT_EQ(usageFromVirtualKey(160), 0xE1);
    EXPECT_EQ(usageFromVirtualKey(161), 0xE5);
    EXPECT_EQ(virtualKeyFromUsage(0xE0), 162);
    EXPECT_EQ(virtualKeyFromUsage(0xE4), 163);
    EXPECT_EQ(virtualKeyFromUsage(0xE1), 160);
    EXPECT_EQ(virtualKeyFromUsage(0xE5), 161);
}

struct UsageCase {
    int virtualKey;
    int usage;
};

TEST(KeyCodeTable, UsageOfVirtualKeys) {
    const UsageCase cases[] = {
        {0x41, 0x04},  // A
        {0x0D, 0x28},  // Enter
        {0x23, 0x4D},  // End shares scan 4F with keypad 1 and is extended
        {0x61, 0x59},  // keypad 1
        {0x2D, 0x49},  // Insert
        {0x60, 0x62},  // keypad 0
        {0x6F, 0x54},  // keypad / shares scan 35 with slash
        {0xBF, 0x38},  // slash
        {0x0C, 0x9C},  // Clear has no position of its own
        {0x13, 0x48},  // Pause shares scan 45 with Num Lock
        {0x90, 0x53},  // Num Lock
        {0xF3, 0x35},  // a key the layout does not place: found by its virtual key
        {0xF4, 0x35},  // treated as F3
        {0xF0, 0x39},
        {0x88, 0x88},  // excluded from the scan-code search
        {0x3C, 0x89},
        {0x5B, 0xE3},  // left Windows
        {0x5D, 0x65},  // Menu
        {0x10, 0xE1},  // generic Shift is found at the left key
        {0x11, 0xE0},
        {0x12, 0xE2},
        {0x07, 0x00},  // no such key
        {0x00, 0x00},  // no key at all, although rows with virtual key 0 exist
        {-1, 0x00},
        {0x1FF, 0x00},
    };
    for (const UsageCase& c : cases) {
        EXPECT_EQ(usageFromVirtualKey(c.virtualKey), c.usage) << std::hex << c.virtualKey;
    }
}

TEST(KeyCodeTable, VirtualKeysOfUsages) {
    const UsageCase cases[] = {
        {0x41, 0x04}, {0x0D, 0x28}, {0x23, 0x4D}, {0x61, 0x59}, {0x6F, 0x54}, {0xDC, 0x32},
        {0x13, 0x48},  // returned directly
        {0x90, 0x53}, {0x6C, 0x58}, {0x5B, 0xE3}, {0x5C, 0xE7}, {0x5D, 0x65},
        {0x99, 0x87}, {0x3C, 0x89},  // returned directly, they have no scan code
        {513, 240},    {516, 241},   {519, 242},
        {0, 243},      // the wheel has no key
        {0, 0x66},     // Power: extended, no virtual key
        {0, 0x64},     // no virtual key
        {0, 0x00},     {0, 0xFF},    {0, -5},
    };
    for (const UsageCase& c : cases) {
        EXPECT_EQ(virtualKeyFromUsage(c.usage), c.virtualKey) << std::hex << c.usage;
    }
}

TEST(KeyCodeTable, EveryNamedKeyRoundTrips) {
    // A virtual key that the layout places on its own position must come back
    // from its usage. Clear shares its position with keypad 5 and comes back
    // as that; F0 and F3 share a usage with Caps Lock and the grave accent.
    std::set<int> notBack;
    for (const KeyCodeRow& row : keyCodeTable()) {
        if (row.virtualKey == 0) continue;
        const int back = virtualKeyFromUsage(usageFromVirtualKey(row.virtualKey));
        if (back != row.virtualKey) notBack.insert(row.virtualKey);
    }
    EXPECT_EQ(notBack, (std::set<int>{0x0C, 0xF0, 0xF3}));

    for (const KeyCodeRow& row : keyCodeTable()) {
        const int virtualKey = virtualKeyFromUsage(row.usage);
        if (virtualKey == 0) continue;
        const int expected = row.usage == 0x32 ? 0x31 : row.usage == 0x9C ? 0x5D : row.usage;
        EXPECT_EQ(usageFromVirtualKey(virtualKey), expected) << std::hex << int(row.usage);
    }
}

TEST(KeyCodeTable, ScanCodesOfTheLayout) {
    EXPECT_EQ(scanCodeOfVirtualKey(0x41), 0x1E);
    EXPECT_EQ(scanCodeOfVirtualKey(0xA3), 0x1D);
    EXPECT_EQ(scanCodeOfVirtualKey(0xF3), 0);
    EXPECT_EQ(virtualKeyOfScanCode(0x36), 0x10);
    EXPECT_EQ(virtualKeyOfScanCode(0xE038), 0x12);
    EXPECT_EQ(distinctVirtualKeyOfScanCode(0xE038), 0xA5);
    EXPECT_EQ(distinctVirtualKeyOfScanCode(0x38), 0xA4);
    EXPECT_EQ(distinctVirtualKeyOfScanCode(0xE11D), 0);
    EXPECT_EQ(distinctVirtualKeyOfScanCode(0), 0);
}

TEST(ScanCodeMap, FollowsTheSetOneCorrespondence) {
    struct Case {
        ScanCode scan;
        int linuxKey;
    };
    const Case cases[] = {
        {{0x01, false}, 1},   {{0x1E, false}, 30},  {{0x53, false}, 83},  {{0x56, false}, 86},
        {{0x57, false}, 87},  {{0x58, false}, 88},  {{0x64, false}, 183}, {{0x76, false}, 194},
        {{0x1D, true}, 97},   {{0x38, true}, 100},  {{0x4D, true}, 106},  {{0x5B, true}, 125},
        {{0x5D, true}, 127},  {{0x54, false}, 99},  {{0x02, true}, 0},    {{0x00, false}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linuxKeyFromScanCode(c.scan), c.linuxKey) << std::hex << int(c.scan.code);
        if (c.linuxKey != 0) {
            EXPECT_EQ(scanCodeFromLinuxKey(c.linuxKey), c.scan);
        }
    }
    EXPECT_EQ(scanCodeFromLinuxKey(0), std::nullopt);
    EXPECT_EQ(scanCodeFromLinuxKey(119), std::nullopt);  // Pause

    // Every position of the key-code table has a Linux key.
    for (const KeyCodeRow& row : keyCodeTable()) {
        if (row.scanCode == 0 || row.scanCode == 0x75) continue;
        EXPECT_NE(linuxKeyFromScanCode({row.scanCode, row.extended}), 0) << std::hex << int(row.scanCode);
    }
}

}  // namespace
}  // namespace zr
