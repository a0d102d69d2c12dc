/*
 * Tests for the keyboard model that stands in for the device: raw reports go in through receive,
 * replies come out through the callback given at construction, and the model's memory, counters
 * and key levels are read back directly. The fixture tests send single command reports; the
 * ModelAsUser tests wire the model to a UsbDriver through test::Bridge, so a user action on the
 * model comes back as driver key events, and driver reads fill the ConfigRecord; the last test
 * saves the memory to a file and loads it again.
 */
#include "hid/keyboard_model.hpp"
#include "hid/key_level_table.hpp"
#include "hid/memory_map.hpp"
#include "hid_bridge.hpp"
#include "hid_test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace zr {
namespace {

using test::Posted;

// Every reply the model sends is appended to sent in order, so a test can count replies and
// compare each one byte for byte.
struct ModelTest : ::testing::Test {
    std::vector<std::vector<std::uint8_t>> sent;
    KeyboardModel model{[this](std::span<const std::uint8_t> report) { sent.emplace_back(report.begin(), report.end()); }};

    // Builds the report with makeReport, so it is well formed and only the command's content is
    // under test.
    void command(Command c, std::uint8_t sub, std::uint32_t first, std::uint32_t last,
                 std::vector<std::uint8_t> payload = {}) {
        model.receive(asBytes(makeReport(c, sub, first, last, payload)));
    }
    // Copies n bytes starting at address; the caller must keep address + n within the model's
    // memory.
    std::vector<std::uint8_t> memoryAt(std::size_t address, std::size_t n) const {
        const auto m = model.memory();
        return {m.begin() + static_cast<std::ptrdiff_t>(address), m.begin() + static_cast<std::ptrdiff_t>(address + n)};
    }
};

TEST_F(ModelTest, RefusesBadReportsAndCountsThem) {
    KeyboardReport report = makeReport(Command::direct, sub::kSetProfile, 0, 0, std::vector<std::uint8_t>{2});
    // A flipped checksum bit and two all-zero reports of 63 and 65 bytes make three refusals; none
    // of them changes the profile, and the good report that follows is taken without raising the
    // count.
    report.checksum[0] ^= 1;
    model.receive(asBytes(report));
    model.receive(std::vector<std::uint8_t>(63, 0));
    model.receive(std::vector<std::uint8_t>(65, 0));
    EXPECT_EQ(model.badReports(), 3);
    EXPECT_EQ(model.groupId(), 0);
    command(Command::direct, sub::kSetProfile, 0, 0, {2});
    EXPECT_EQ(model.badReports(), 3);
    EXPECT_EQ(model.groupId(), 2);
}

TEST_F(ModelTest, MemoryCommands) {
    // Filling with 0xCC shows exactly which bytes the prepare step clears: 0x2000 through 0x2FFF
    // inclusive, 4096 bytes, and neither neighbour.
    std::fill(model.memory().begin(), model.memory().end(), 0xCC);
    command(Command::memory, sub::kPrepareRange, 0x2000, 0x2FFF);
    EXPECT_EQ(memoryAt(0x1FFF, 1), std::vector<std::uint8_t>{0xCC});
    EXPECT_EQ(memoryAt(0x2000, 4096), std::vector<std::uint8_t>(4096, 0));
    EXPECT_EQ(memoryAt(0x3000, 1), std::vector<std::uint8_t>{0xCC});

    std::vector<std::uint8_t> bytes(52);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
    // The range is inclusive and limits the write: of the 52 payload bytes only the five that
    // 0x2000..0x2004 covers are stored, and the sixth byte stays zero.
    command(Command::memory, sub::kWriteMemory, 0x2000, 0x2004, bytes);
    EXPECT_EQ(memoryAt(0x2000, 6), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 0}));

    // A read sends exactly one 65-byte reply in the shape test::readReply builds: byte 1 is 7 and
    // bytes 3 to 5 hold the memory's 3, 4 and 5.
    command(Command::memory, sub::kReadMemory, 0x2002, 0x2004);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::uint8_t> reply(65, 0);
    reply[1] = 7;
    reply[3] = 3;
    reply[4] = 4;
    reply[5] = 5;
    EXPECT_EQ(sent[0], reply);

    // Ranges beyond the memory are cut at its end; a read there answers zeros.
    command(Command::memory, sub::kWriteMemory, kMemorySize - 2, kMemorySize + 49, bytes);
    // The write starts two bytes before the end, so only payload bytes 1 and 2 land.
    EXPECT_EQ(memoryAt(kMemorySize - 2, 2), (std::vector<std::uint8_t>{1, 2}));
    // Even an end address of 0xFFFFFFFF clears the last byte.
    command(Command::memory, sub::kPrepareRange, kMemorySize - 1, 0xFFFFFFFF);
    EXPECT_EQ(memoryAt(kMemorySize - 1, 1), std::vector<std::uint8_t>{0});
    // The last byte was just cleared, so the expected reply is all zeros but byte 1, whether or
    // not that byte is copied.
    command(Command::memory, sub::kReadMemory, kMemorySize - 1, kMemorySize + 100);
    ASSERT_EQ(sent.size(), 2u);
    std::vector<std::uint8_t> zeros(65, 0);
    zeros[1] = 7;
    EXPECT_EQ(sent[1], zeros);
}

TEST_F(ModelTest, DirectCommandsChangeTheKeyboardsState) {
    // Mode and profile land at memory 64 and 65, and the hot keys at 64 + 45, where only nine of
    // the ten bytes sent are kept.
    command(Command::direct, sub::kSetMode, 0, 0, {1});
    command(Command::direct, sub::kSetProfile, 0, 0, {2});
    command(Command::direct, sub::kSetHotKeys, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(memoryAt(64, 2), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(memoryAt(64 + 45, 10), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));

    // Game mode: the lighting lands in the current profile's key table.
    command(Command::direct, sub::kSetLighting, 0, 0, {5, 1, 2, 3, 4, 3, 2});
    // With mode 1 and profile 2 the seven lighting bytes go to offset 704 of profile 2's key table
    // with bytes 1 and 6 swapped (sent 5,1,2,3,4,3,2, stored 5,2,2,3,4,3,1), and the normal-mode
    // place at 66 stays zero.
    EXPECT_EQ(memoryAt(keyTableAddress(2) + 704, 7), (std::vector<std::uint8_t>{5, 2, 2, 3, 4, 3, 1}));
    EXPECT_EQ(memoryAt(64 + 2, 7), std::vector<std::uint8_t>(7, 0));
    command(Command::direct, sub::kSetMode, 0, 0, {0});
    // Back in mode 0 the same command writes at 66 instead, again with bytes 1 and 6 swapped: sent
    // 1,0,4,4,4,0,1, stored 1,1,4,4,4,0,0.
    command(Command::direct, sub::kSetLighting, 0, 0, {1, 0, 4, 4, 4, 0, 1});
    EXPECT_EQ(memoryAt(64 + 2, 7), (std::vector<std::uint8_t>{1, 1, 4, 4, 4, 0, 0}));

    std::vector<std::uint8_t> levels(52, 0x77);
    // The range counts bytes of a table with two bytes per cell: byte 260 is cell 130 byte 0, byte
    // 287 is cell 143 byte 1, and byte 259, cell 129 byte 1, stays zero.
    command(Command::direct, sub::kSetKeyLevels, 260, 287, levels);
    command(Command::direct, sub::kSetKeyLevels, 286, 400, levels);
    EXPECT_EQ(model.keyLevels().level[130][0], 0x77);
    EXPECT_EQ(model.keyLevels().level[143][1], 0x77);
    EXPECT_EQ(model.keyLevels().level[129][1], 0);

    // Every end-download is counted, repeats included, and none of these direct commands sends a
    // reply.
    command(Command::direct, sub::kEndDownload, 0, 0);
    command(Command::direct, sub::kEndDownload, 0, 0);
    EXPECT_EQ(model.endDownloads(), 2);
    EXPECT_TRUE(sent.empty());
}

// Ten user actions, but only nine key events: each of the first nine raises one, in the order
// listed, and the switch to the missing profile 7 raises none.
TEST(ModelAsUser, EventsAndTheirMemoryChanges) {
    test::Bridge bridge;
    KeyboardModel& model = bridge.model;
    model.switchMode(1);
    model.switchProfile(1);
    model.selectEffect(2);
    model.selectLevel(3);       // effect 2 has a level
    model.selectEffect(4);
    model.selectLevel(1);       // effect 4 has none
    model.selectCustomPattern(1);
    model.selectLevel(0);       // the custom level
    model.pressMacroKey(11);
    model.switchProfile(7);     // no such profile: nothing happens
    EXPECT_EQ(bridge.events.keyEvents,
              (std::vector<std::uint8_t>{185, 177, 210, 220, 212, 218, 214, 217, 203}));
    // The seven lighting bytes at offset 704 of profile 1's key table, the place the direct
    // lighting command writes in game mode.
    const std::size_t fields = keyTableAddress(1) + 704;
    EXPECT_EQ(std::vector<std::uint8_t>(model.memory().begin() + fields, model.memory().begin() + fields + 7),
              (std::vector<std::uint8_t>{5, 4, 0, 0, 3, 0, 1}));
}

TEST(ModelAsUser, RecordedPatternsAreWhereTheServiceReadsThem) {
    test::Bridge bridge;
    std::uint8_t keys[kKeyCount] = {};
    keys[0] = keys[50] = keys[103] = 1;

    bridge.model.switchMode(1);
    bridge.model.switchProfile(2);
    bridge.model.recordPattern(1, keys);
    EXPECT_EQ(bridge.events.keyEvents, (std::vector<std::uint8_t>{185, 178, 216, 222}));
    // The driver reads the pattern image back as the service would, raising a post and copying the
    // keys into group 2's customPattern[1].
    bridge.driver.readRange(patternImageAddress(2, 1), patternImageAddress(2, 1) + 63, BlockKind::patternImage, 2, 1);
    EXPECT_EQ(bridge.events.posts.back(), (Posted{1276, 4, 65536 + 2}));
    EXPECT_TRUE(sameBytes(bridge.record->groups[2].light.customPattern[1], keys));

    // In normal mode the pattern belongs to the settings block.
    bridge.model.switchMode(0);
    // Clearing key 50 makes the normal-mode pattern differ from the game-mode one, so the check
    // below only passes on a fresh read of the settings block.
    keys[50] = 0;
    bridge.model.recordPattern(0, keys);
    bridge.driver.readRange(kSettingsFirst, kSettingsLast, BlockKind::settings, 0, 0);
    EXPECT_TRUE(sameBytes(bridge.record->normalLight.customPattern[0], keys));
    EXPECT_EQ(bridge.record->normalLight.effectEnabled, 0);
    EXPECT_EQ(bridge.record->normalLight.customIndex, 0);
}

TEST(ModelMemoryFile, SavesLoadsAndRefusesOtherSizes) {
    // mkdtemp replaces the X's in place, so the template has to be a writable char array rather
    // than a string literal.
    char folderTemplate[] = "/tmp/zr-model-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::filesystem::path folder = folderTemplate;
    KeyboardModel model{[](std::span<const std::uint8_t>) {}};
    // A byte set before saving shows later that load brings the saved content back; the file's
    // size must equal kMemorySize exactly.
    model.memory()[0x7B03F] = 0x42;
    ASSERT_TRUE(model.save(folder / "memory.bin"));
    EXPECT_EQ(std::filesystem::file_size(folder / "memory.bin"), kMemorySize);

    KeyboardModel other{[](std::span<const std::uint8_t>) {}};
    // Byte 5 of the other model shows that each refused load leaves its memory untouched and that
    // a good load replaces all of it, as byte 5 becomes 0.
    other.memory()[5] = 9;
    {
        std::ofstream shortFile(folder / "short.bin", std::ios::binary);
        shortFile << "too short";
    }
    // A file that is too short, a missing file and a folder are each refused.
    EXPECT_FALSE(other.load(folder / "short.bin"));
    EXPECT_FALSE(other.load(folder / "missing.bin"));
    EXPECT_FALSE(other.load(folder));
    EXPECT_EQ(other.memory()[5], 9);
    ASSERT_TRUE(other.load(folder / "memory.bin"));
    EXPECT_EQ(other.memory()[0x7B03F], 0x42);
    EXPECT_EQ(other.memory()[5], 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zr
