/*
 * Tests the USB report layer. A recording sink captures each outgoing 64-byte report, and
 * recording events capture posted messages and key events. Each test drives the driver's send
 * calls or feeds raw input reports to handleInput, then checks bytes, report counts and decoded
 * record fields. Write reports carry up to 52 payload bytes after a 12-byte header, read replies
 * up to 62, and the expected counts and ranges follow from those sizes. A read posts one message
 * once its range is filled, and changes the shared record only when the block size matches and the
 * tag lies inside the record.
 */
#include "hid/crc16.hpp"
#include "hid/key_level_table.hpp"
#include "hid/usb_driver.hpp"
#include "hid_test_support.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace zr {
namespace {

using test::Posted;
using test::readReply;
using test::reportBytes;

// Reports are compared as all 64 bytes, so the expected head is padded with zeros, which also
// checks that unused tail bytes stay zero.
std::vector<std::uint8_t> expectedReport(std::vector<std::uint8_t> head) {
    head.resize(64, 0);
    return head;
}

// Members initialize in declaration order, so record, sink and events exist before driver takes
// references to them; each test starts from a fresh default record.
class ReportLayerTest : public ::testing::Test {
protected:
    std::unique_ptr<ConfigRecord> record = test::defaultRecord();
    test::RecordingSink sink;
    test::RecordingEvents events;
    UsbDriver driver{sink, events, *record};
};

// 0x31C3 is the standard CRC-16/XMODEM check value for the ASCII digits 1 to 9, and an empty span
// yields the zero initial value.
TEST(Crc16, XmodemCheckValue) {
    constexpr std::string_view text = "123456789";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    EXPECT_EQ(crc16Xmodem({bytes, text.size()}), 0x31C3);
    EXPECT_EQ(crc16Xmodem({}), 0);
}

// The read request carries first and last as little-endian words at bytes 4 and 8: 64 is 0x40 and
// 120 is 0x78.
TEST_F(ReportLayerTest, ReportBytesOfFixedCommands) {
    driver.endDownload();
    driver.readRange(64, 120, BlockKind::settings, 0, 0);
    ASSERT_EQ(sink.reports.size(), 2u);
    EXPECT_EQ(reportBytes(sink.reports[0]), expectedReport({0x06, 0x03, 0xAA, 0xD1}));
    EXPECT_EQ(reportBytes(sink.reports[1]),
              expectedReport({0x07, 0x00, 0x07, 0x85, 0x40, 0x00, 0x00, 0x00, 0x78, 0x00, 0x00, 0x00}));
}

TEST_F(ReportLayerTest, DirectCommandPayloads) {
    // The two enabled entries in row 2 of group 1, with 4 and 6, are expected to merge into 0x50
    // (bits 4 and 6) at payload byte 5 of the hot-key report.
    record->groups[1].instance[2][0] = {1, 4};
    record->groups[1].instance[2][2] = {1, 6};
    LightBlock light = record->normalLight;
    light.effectEnabled = 0;
    light.effectMode = 3;
    light.customIndex = 1;
    light.customLevel = 2;
    light.effectLevel[0] = 1;
    light.effectLevel[1] = 2;
    light.effectLevel[2] = 3;

    // Each direct command sends exactly one report, in call order, all with command 6 and a
    // checksum that checksumValid accepts.
    driver.setProfile(2);
    driver.setMode(1);
    driver.setHotKeys(*record);
    driver.setLighting(light);
    ASSERT_EQ(sink.reports.size(), 4u);
    const auto payload = [&](int i, int n) {
        return std::vector<std::uint8_t>(sink.reports[i].payload, sink.reports[i].payload + n);
    };
    EXPECT_EQ(sink.reports[0].subCommand, 5);
    EXPECT_EQ(payload(0, 2), (std::vector<std::uint8_t>{2, 0}));
    EXPECT_EQ(sink.reports[1].subCommand, 10);
    EXPECT_EQ(payload(1, 2), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(sink.reports[2].subCommand, 11);
    EXPECT_EQ(payload(2, 10), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0x50, 0, 0, 0, 0}));
    EXPECT_EQ(sink.reports[3].subCommand, 8);
    EXPECT_EQ(payload(3, 8), (std::vector<std::uint8_t>{5, 1, 1, 2, 3, 2, 3, 0}));
    for (const KeyboardReport& report : sink.reports) {
        EXPECT_EQ(report.command, 6);
        EXPECT_TRUE(checksumValid(report));
    }
}

TEST_F(ReportLayerTest, SettingsBlockWriteTakesTwoReports) {
    std::vector<std::uint8_t> block(57);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i + 1);
    driver.writeRange(64, 120, block);
    ASSERT_EQ(sink.reports.size(), 2u);
    EXPECT_EQ(reportFirst(sink.reports[0]), 64u);
    EXPECT_EQ(reportLast(sink.reports[0]), 115u);
    EXPECT_EQ(std::vector<std::uint8_t>(sink.reports[0].payload, sink.reports[0].payload + 52),
              std::vector<std::uint8_t>(block.begin(), block.begin() + 52));
    EXPECT_EQ(reportFirst(sink.reports[1]), 116u);
    EXPECT_EQ(reportLast(sink.reports[1]), 120u);
    // The payload starts at report byte 12, so the last five block bytes fill bytes 12..16 and the
    // remaining 47 bytes must be zero.
    const auto second = reportBytes(sink.reports[1]);
    EXPECT_EQ(std::vector<std::uint8_t>(second.begin() + 12, second.begin() + 17),
              std::vector<std::uint8_t>(block.begin() + 52, block.end()));
    EXPECT_EQ(std::vector<std::uint8_t>(second.begin() + 17, second.end()), std::vector<std::uint8_t>(47, 0));
}

TEST_F(ReportLayerTest, RangeEdges) {
    // A first address above the last is an empty range and sends nothing.
    driver.writeRange(121, 120, std::vector<std::uint8_t>(4));
    EXPECT_TRUE(sink.reports.empty());

    // A short image is sent with zeros for its missing bytes, never read past.
    driver.writeRange(0, 59, std::vector<std::uint8_t>(54, 0xAB));
    // 0..59 takes two reports, the second covering 52..59: payload[1] is address 53, the image's
    // last byte, and payload[2] is address 54, past the 54-byte image.
    ASSERT_EQ(sink.reports.size(), 2u);
    EXPECT_EQ(sink.reports[1].payload[1], 0xAB);
    EXPECT_EQ(sink.reports[1].payload[2], 0);

    // Ranges that end at the top of the address space still end.
    sink.reports.clear();
    // 16 bytes fit one write report and 64 bytes need two read requests (62 then 2); three reports
    // in total show that neither loop wrapped past 0xFFFFFFFF.
    driver.writeRange(0xFFFFFFF0u, 0xFFFFFFFFu, std::vector<std::uint8_t>(16));
    driver.readRange(0xFFFFFFC0u, 0xFFFFFFFFu, BlockKind::patternImage, 0, 0);
    EXPECT_EQ(sink.reports.size(), 1u + 2u);
}

TEST_F(ReportLayerTest, ReportCountsPerImage) {
    struct Case {
        std::uint32_t size;
        std::size_t writes;
        std::size_t reads;
    };
    // Counts follow ceiling division: writes by 52 (4096 gives 79, 12288 gives 237), reads by 62
    // (4096 gives 67, 12288 gives 199). A 64-byte range needs two of each.
    for (const Case c : {Case{57, 2, 1}, Case{4096, 79, 67}, Case{12288, 237, 199}, Case{64, 2, 2}}) {
        sink.reports.clear();
        driver.writeRange(0x2000, 0x2000 + c.size - 1, std::vector<std::uint8_t>(c.size));
        EXPECT_EQ(sink.reports.size(), c.writes) << c.size;
        sink.reports.clear();
        driver.readRange(0x2000, 0x2000 + c.size - 1, BlockKind::keyTable, 0, 0);
        EXPECT_EQ(sink.reports.size(), c.reads) << c.size;
        EXPECT_EQ(reportLast(sink.reports.back()), 0x2000 + c.size - 1);
    }
}

TEST_F(ReportLayerTest, WithoutKeyboardEveryReportIsOneOpenAttempt) {
    sink.keyboardPresent = false;
    EXPECT_EQ(driver.setProfile(1), SendResult::noKeyboard);
    driver.writeRange(0x2000, 0x2FFF, std::vector<std::uint8_t>(4096));
    // One open attempt comes from setProfile and one from each of the 79 write reports, so a
    // failed open does not stop the rest of the range from being tried.
    EXPECT_EQ(sink.openAttempts, 1 + 79);
    EXPECT_TRUE(sink.reports.empty());
}

TEST_F(ReportLayerTest, KeyLevelsOnlyInCustomPatternMode) {
    LightBlock light = record->normalLight;
    // With the unchanged default normal light, nothing goes out.
    driver.setKeyLevels(light);
    EXPECT_TRUE(sink.reports.empty());

    light.effectEnabled = 0;
    light.customLevel = 1;
    driver.setKeyLevels(light);
    // The 288-byte key-level table takes five 52-byte reports and a last one of 28 bytes
    // (260..287), all with sub-command 9.
    ASSERT_EQ(sink.reports.size(), 6u);
    const KeyLevelTable table = encodeKeyLevelTable(light);
    const auto bytes = asBytes(table);
    std::vector<std::uint8_t> joined;
    for (std::size_t i = 0; i < 6; ++i) {
        const KeyboardReport& report = sink.reports[i];
        EXPECT_EQ(report.command, 6);
        EXPECT_EQ(report.subCommand, 9);
        EXPECT_EQ(reportFirst(report), 52 * i);
        EXPECT_EQ(reportLast(report), i < 5 ? 52 * i + 51 : 287);
        const std::size_t n = reportLast(report) - reportFirst(report) + 1;
        joined.insert(joined.end(), report.payload, report.payload + n);
    }
    EXPECT_EQ(joined, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // Past its 28 table bytes, the last report's payload is zero.
    EXPECT_EQ(sink.reports[5].payload[28], 0);
}

TEST_F(ReportLayerTest, PatternReadTakesTwoOfTheSecondReplysBytes) {
    // The 64-byte pattern range needs two read requests of 62 and 2 bytes. The last two arguments
    // are the tags that later appear in the posted message.
    driver.readRange(0x27000, 0x2703F, BlockKind::patternImage, 0, 1);
    ASSERT_EQ(sink.reports.size(), 2u);
    EXPECT_EQ(reportFirst(sink.reports[0]), 0x27000u);
    EXPECT_EQ(reportLast(sink.reports[0]), 0x2703Du);
    EXPECT_EQ(reportFirst(sink.reports[1]), 0x2703Eu);
    EXPECT_EQ(reportLast(sink.reports[1]), 0x2703Fu);

    std::vector<std::uint8_t> first(62, 0);
    first[0] = 0xFF;  // matrix byte 0 holds key index 0 alone
    std::vector<std::uint8_t> second(62, 0xFF);
    driver.handleInput(readReply(first));
    EXPECT_TRUE(events.posts.empty());
    driver.handleInput(readReply(second));
    EXPECT_EQ(driver.readBack().received(), 64u);
    EXPECT_FALSE(driver.readBack().active());
    ASSERT_EQ(events.posts.size(), 1u);
    // The message carries 4 for the pattern block and the tags packed as second tag * 65536 +
    // first tag, here 1 and 0.
    EXPECT_EQ(events.posts[0], (Posted{1276, 4, 1 * 65536 + 0}));
    // Decoding writes pattern 1 of group 0. Key 1 stays 0 although the second reply was all 0xFF,
    // because only its first two bytes were taken.
    EXPECT_EQ(record->groups[0].light.customPattern[1][0], 1);
    EXPECT_EQ(record->groups[0].light.customPattern[1][1], 0);
    EXPECT_EQ(record->groups[0].light.customPattern[0][0], 0);
}

TEST_F(ReportLayerTest, InputReportsThatAreIgnored) {
    const std::vector<std::vector<std::uint8_t>> ignored = {
        {},                       // nothing at all
        {0},                      // report number only
        {0, 8, 1, 176},           // KeyEvent with sub-command 1
        {0, 9, 0, 176},           // neither 7 nor 8
        {0, 8, 0},                // KeyEvent without its code
        {0, 7, 0, 1, 2, 3},       // a reply while no read is active
    };
    for (const auto& report : ignored) driver.handleInput(report);
    EXPECT_TRUE(events.keyEvents.empty());
    EXPECT_TRUE(events.posts.empty());

    // A key event needs 8 at byte 1, 0 at byte 2 and its code at byte 3; any bytes after the code
    // are ignored.
    driver.handleInput(std::vector<std::uint8_t>{0, 8, 0, 177, 9, 9});
    EXPECT_EQ(events.keyEvents, (std::vector<std::uint8_t>{177}));
}

TEST_F(ReportLayerTest, MismatchedBlockIsPostedButNotDecoded) {
    const ConfigRecord before = *record;
    // 58 bytes announced as a settings block.
    driver.readRange(64, 121, BlockKind::settings, 2, 0);
    driver.handleInput(readReply(std::vector<std::uint8_t>(62, 0x01)));
    // The post carries 1 for settings and the first tag, 2, yet the record is left as it was.
    EXPECT_EQ(events.posts, (std::vector<Posted>{{1276, 1, 2}}));
    EXPECT_TRUE(*record == before);

    // A tag outside the record is posted as it was given and decodes nothing.
    driver.readRange(0x27000, 0x2703F, BlockKind::patternImage, 3, 2);
    driver.handleInput(readReply(std::vector<std::uint8_t>(62, 0xFF)));
    driver.handleInput(readReply(std::vector<std::uint8_t>(62, 0xFF)));
    // Group tag 3 is posted as 2 * 65536 + 3.
    EXPECT_EQ(events.posts.back(), (Posted{1276, 4, 2 * 65536 + 3}));
    EXPECT_TRUE(*record == before);
}

TEST_F(ReportLayerTest, NewReadAbandonsTheOldAndCountsItsLateReplies) {
    driver.readRange(0x2000, 0x2FFF, BlockKind::keyTable, 0, 0);
    driver.handleInput(readReply(std::vector<std::uint8_t>(62, 0x11)));
    driver.readRange(64, 120, BlockKind::settings, 0, 0);
    // Starting a read discards what the previous read had received.
    EXPECT_EQ(driver.readBack().received(), 0u);
    // A late reply of the old read fills the new one; its surplus is dropped.
    std::vector<std::uint8_t> bytes(62, 0);
    bytes[0] = 1;  // keyboardMode
    bytes[1] = 2;  // groupId
    driver.handleInput(readReply(bytes));
    // The 62-byte reply is cut to the 57 bytes this settings read asked for, and the block is
    // decoded at once.
    EXPECT_EQ(driver.readBack().received(), 57u);
    EXPECT_EQ(events.posts, (std::vector<Posted>{{1276, 1, 0}}));
    EXPECT_EQ(record->keyboardMode, 1);
    EXPECT_EQ(record->groupId, 2);
    // Nothing is active any more.
    driver.handleInput(readReply(bytes));
    EXPECT_EQ(events.posts.size(), 1u);
}

TEST_F(ReportLayerTest, ShortRepliesAccumulate) {
    driver.readRange(64, 120, BlockKind::settings, 0, 0);
    // Each four-byte reply carries one data byte after its three header bytes, so 56 replies leave
    // the read one byte short.
    for (int i = 0; i < 56; ++i) driver.handleInput(std::vector<std::uint8_t>{0, 7, 0, 0});
    driver.handleInput(std::vector<std::uint8_t>{0, 7, 0});  // carries no bytes
    EXPECT_TRUE(events.posts.empty());
    // The 57th byte completes the read and posts exactly once.
    driver.handleInput(std::vector<std::uint8_t>{0, 7, 0, 0});
    EXPECT_EQ(events.posts.size(), 1u);
}

TEST_F(ReportLayerTest, SettingsReadKeepsTheKeyboardsOwnBytes) {
    driver.readRange(64, 120, BlockKind::settings, 0, 0);
    std::vector<std::uint8_t> bytes(57, 0);
    // Block bytes 54 to 56, addresses 118 to 120, are kept in retained.
    bytes[54] = 0x12;
    bytes[55] = 0x34;
    bytes[56] = 0x56;
    driver.handleInput(readReply(bytes));
    EXPECT_EQ(driver.settingsBlock().retained[0], 0x12);
    EXPECT_EQ(driver.settingsBlock().retained[2], 0x56);
}

TEST_F(ReportLayerTest, ReadAfterArrivalTakesModeAndProfileOnly) {
    // With the arrival flag set, a settings read takes only keyboardMode and groupId, and the
    // other 0xFF bytes leave the record's fields as they were. The flag then clears.
    driver.setArrivalFlag(true);
    std::vector<std::uint8_t> bytes(57, 0xFF);
    bytes[0] = 1;
    bytes[1] = 2;
    driver.readRange(64, 120, BlockKind::settings, 0, 0);
    driver.handleInput(readReply(bytes));
    EXPECT_EQ(record->keyboardMode, 1);
    EXPECT_EQ(record->groupId, 2);
    EXPECT_EQ(record->normalLight.effectLevel[0], 4);
    EXPECT_EQ(record->groups[0].instance[0][0].enabled, 0);
    EXPECT_FALSE(driver.arrivalFlag());

    // With the flag cleared, the same bytes decode fully, so 0xFF reaches effectLevel[0] and sets
    // enabled.
    driver.readRange(64, 120, BlockKind::settings, 0, 0);
    driver.handleInput(readReply(bytes));
    EXPECT_EQ(record->normalLight.effectLevel[0], 0xFF);
    EXPECT_EQ(record->groups[0].instance[0][0].enabled, 1);
}

}  // namespace
}  // namespace zr
