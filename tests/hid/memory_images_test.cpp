/*
 * Tests for the encoders and decoders that turn parts of a ConfigRecord into the byte images kept
 * in keyboard memory and back: the settings block, the per-group key table with its cells,
 * lighting and macro descriptors, macro images of ten-byte frames, pattern bitmaps and key-level
 * tables. Most tests encode a record and compare fixed bytes, then decode into a record or slot
 * filled beforehand with other values, so every field the decoder writes can be seen to change.
 * The key matrix maps key indexes to byte and bit positions, which both the cell tests and the
 * bitmap tests rely on.
 */
#include "hid/hot_keys.hpp"
#include "hid/key_functions.hpp"
#include "hid/key_level_table.hpp"
#include "hid/key_table.hpp"
#include "hid/macro_image.hpp"
#include "hid/pattern_image.hpp"
#include "hid/settings_block.hpp"
#include "hid_test_support.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zr {
namespace {

using test::tableKeyCodes;

// Copies n raw bytes from any object, so structs and arrays compare byte for byte with EXPECT_EQ.
std::vector<std::uint8_t> bytesOf(const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    return {p, p + n};
}

// Copies the four bytes of the cell at a matrix position; position.cell() picks the entry in
// table.cells.
KeyCell cellOf(const KeyTable& table, MatrixPosition position) {
    KeyCell cell;
    std::memcpy(cell.data(), table.cells[position.cell()], 4);
    return cell;
}

// Zeroes the whole slot before filling it, so two slots compare byte for byte with no leftover
// bytes; the list must hold no more events than the slot does, and events past it stay zero.
std::unique_ptr<MacroSlot> macroSlot(std::initializer_list<MacroEvent> events) {
    auto slot = std::make_unique<MacroSlot>();
    std::memset(slot.get(), 0, sizeof *slot);
    slot->function = kFunctionMacro;
    int i = 0;
    for (const MacroEvent& event : events) slot->events[i++] = event;
    return slot;
}

// Frame f as ten bytes: byte 0 holds the modifiers, bytes 1 to 7 the held keys, and bytes 8 and 9
// the delay, high byte first, as a delay of 0x0102 showing as 1, 2 proves.
std::vector<std::uint8_t> frameBytes(const MacroImage& image, int f) { return bytesOf(&image.frames[f], 10); }

// Left Ctrl's cell 16 is the one cell that carries usage 0xE0 in a default key table, as the key
// table tests below expect.
TEST(KeyMatrix, MacroKeysShareTheirKeypadPositions) {
    const MatrixPosition g1 = macroKeyPosition(0);
    EXPECT_EQ(g1.byte, 17);
    EXPECT_EQ(g1.bit, 5);
    const MatrixPosition g17 = macroKeyPosition(16);
    EXPECT_EQ(g17.byte, 16);
    EXPECT_EQ(g17.bit, 6);
    EXPECT_EQ(keyMatrix[kLeftCtrlKeyIndex].cell(), 16);
}

TEST(SettingsBlockImage, DefaultRecord) {
    const auto record = test::defaultRecord();
    // A default record encodes to 57 bytes that are all zero except bytes 4, 5 and 6, which are 4.
    const SettingsBlock block = encodeSettingsBlock(*record, SettingsBlock{});
    std::vector<std::uint8_t> expected(57, 0);
    expected[4] = expected[5] = expected[6] = 4;
    EXPECT_EQ(bytesOf(&block, sizeof block), expected);
}

TEST(SettingsBlockImage, RetainedBytesComeFromTheLastRead) {
    auto record = test::defaultRecord();
    record->keyboardMode = 1;
    record->groupId = 2;
    record->normalLight.effectEnabled = 0;
    record->normalLight.effectMode = 3;
    record->normalLight.customPattern[1][103] = 7;
    SettingsBlock retained{};
    // The retained input filled with 0xEE shows which bytes come from the last read: only the
    // three retained bytes keep 0xEE, while everything taken from the record is overwritten, hot
    // keys included.
    std::memset(&retained, 0xEE, sizeof retained);
    const SettingsBlock block = encodeSettingsBlock(*record, retained);
    EXPECT_EQ(block.keyboardMode, 1);
    EXPECT_EQ(block.groupId, 2);
    // An effect turned off encodes as effect byte 5, the value DecodedLighting reads back as
    // effectEnabled 0.
    EXPECT_EQ(block.normalLight.effect, 5);
    EXPECT_EQ(block.normalLight.effectMode, 3);
    EXPECT_EQ(block.pattern[1][16], 0x80);  // key 103 sits at 16.7
    EXPECT_EQ(bytesOf(block.retained, 3), (std::vector<std::uint8_t>{0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(block.hotKeys[0][0], 0);
}

// As the cases show, a set mask bit enables the entry that already holds its number and otherwise
// takes the first entry not yet enabled. For 0x75, bits 0 and 2 enable entries 0 and 2, bit 4
// takes entry 1, and bits 5 and 6 find none left and are dropped.
TEST(SettingsBlockImage, HotKeyRowsRebuiltFromMasks) {
    struct Case {
        std::uint8_t mask;
        InstanceEntry expected[3];
    };
    const Case cases[] = {
        {0x03, {{1, 0}, {1, 1}, {0, 2}}},
        {0x10, {{1, 4}, {0, 1}, {0, 2}}},
        {0x00, {{0, 0}, {0, 1}, {0, 2}}},
        {0x75, {{1, 0}, {1, 4}, {1, 2}}},  // bits 5 and 6 find no free entry
    };
    for (const Case& c : cases) {
        InstanceEntry row[3] = {{0, 0}, {0, 1}, {0, 2}};
        decodeHotKeyRow(c.mask, row);
        EXPECT_EQ(bytesOf(row, sizeof row), bytesOf(c.expected, sizeof c.expected)) << int(c.mask);
    }
}

TEST(KeyTableImage, DefaultRecord) {
    const auto record = test::defaultRecord();
    const KeyTable table = encodeKeyTable(record->groups[0], tableKeyCodes());
    // In a default table every cell is unassigned except cell 16, which holds Left Ctrl's usage
    // 0xE0; the lighting starts 0,0,4,4,4, and every macro descriptor has playMode 1 and
    // repeatCount 0.
    for (int c = 0; c < kKeyTableCells; ++c) {
        const KeyCell expected = c == 16 ? KeyCell{0x00, 0xE0, 0x00, 0x00} : kCellUnassigned;
        EXPECT_EQ(bytesOf(table.cells[c], 4), bytesOf(expected.data(), 4)) << c;
    }
    EXPECT_EQ(bytesOf(&table.light, 5), (std::vector<std::uint8_t>{0, 0, 4, 4, 4}));
    for (const MacroKeyDescriptor& descriptor : table.macros) {
        EXPECT_EQ(descriptor.playMode, 1);
        EXPECT_EQ(descriptor.repeatCount, 0);
    }
    EXPECT_EQ(bytesOf(table.zero2, sizeof table.zero2), std::vector<std::uint8_t>(sizeof table.zero2, 0));
}

TEST(KeyTableImage, MacroKeyCellsAndDescriptors) {
    auto record = test::defaultRecord();
    GroupBlock& group = record->groups[1];
    group.buttonInfo[87] = 0x1E;    // under G1, overwritten by its function
    group.buttonInfo[92] = 0x05;    // Left Ctrl position ignores remaps
    group.buttonInfo[37] = 0x22;    // under G13
    group.buttonInfo[57] = 0x23;    // under G14, disabled below
    group.macros[0].function = 176;
    group.macros[1].function = 32;
    group.macros[1].repeatMode = 1;
    group.macros[1].repeatCount = 0;
    std::memcpy(group.macros[1].name, u"ABCDEFGHIJ", 20);
    group.macros[2].function = 49;  // built-in
    group.macros[3].function = 83;  // OF_DEL
    group.macros[4].function = 48;  // a menu group: no cell, no image
    group.exKeyBtnFun[1] = 176;

    // Function 176 disables G1 over the keypad remap beneath it; G2 and G3 get macro cells, G4 a
    // plain usage cell, and the menu group and G6 stay unassigned. G13 keeps the keypad remap
    // 0x22, while exKeyBtnFun[1] set to 176 disables G14.
    const KeyTable table = encodeKeyTable(group, tableKeyCodes());
    EXPECT_EQ(cellOf(table, macroKeyPosition(0)), kCellDisabled);
    EXPECT_EQ(cellOf(table, macroKeyPosition(1)), macroCell(1));
    EXPECT_EQ(cellOf(table, macroKeyPosition(2)), macroCell(2));
    EXPECT_EQ(cellOf(table, macroKeyPosition(3)), (KeyCell{0x00, 0x4C, 0x00, 0x00}));
    EXPECT_EQ(cellOf(table, macroKeyPosition(4)), kCellUnassigned);
    EXPECT_EQ(cellOf(table, macroKeyPosition(5)), kCellUnassigned);  // STANDARD
    EXPECT_EQ(cellOf(table, keyMatrix[92]), (KeyCell{0x00, 0xE0, 0x00, 0x00}));
    EXPECT_EQ(cellOf(table, macroKeyPosition(12)), usageCell(0x22));
    EXPECT_EQ(cellOf(table, macroKeyPosition(13)), kCellDisabled);

    // The first two descriptor bytes differ by function and repeat settings: 1,0 for the disabled
    // and OF_DEL keys, 4,1 for the macro with repeatMode 1, and 8,1 for the built-in.
    EXPECT_EQ(bytesOf(&table.macros[0], 2), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(bytesOf(&table.macros[1], 2), (std::vector<std::uint8_t>{4, 1}));
    // The descriptor keeps only the first eight UTF-16 characters of the ten-character name.
    EXPECT_EQ(bytesOf(table.macros[1].name, 16), bytesOf(u"ABCDEFGH", 16));
    EXPECT_EQ(bytesOf(&table.macros[2], 2), (std::vector<std::uint8_t>{8, 1}));
    EXPECT_EQ(bytesOf(&table.macros[3], 2), (std::vector<std::uint8_t>{1, 0}));

    // Decoding into a fresh default record shows what the key table cannot carry back: the menu
    // group returns as 160, the disabled G14 leaves exKeyBtnFun[0] at 160, and Left Ctrl's
    // position reads as no remap.
    auto decoded = test::defaultRecord();
    decodeKeyTable(table, tableKeyCodes(), decoded->groups[1]);
    const GroupBlock& back = decoded->groups[1];
    EXPECT_EQ(+back.macros[0].function, 176);
    EXPECT_EQ(+back.macros[1].function, 32);
    // A macro cell (06 i 00 00) is no remap of the keypad key beneath it.
    EXPECT_EQ(back.buttonInfo[macroKeyIndex[1]], 0);
    EXPECT_EQ(back.buttonInfo[macroKeyIndex[2]], 0);
    EXPECT_EQ(back.macros[1].repeatMode, 1);
    // A repeatCount encoded as 0 reads back as 1.
    EXPECT_EQ(back.macros[1].repeatCount, 1);
    EXPECT_EQ(+back.macros[2].function, 32);  // the macro image tells which built-in
    EXPECT_EQ(+back.macros[3].function, 83);
    EXPECT_EQ(back.buttonInfo[macroKeyIndex[3]], 0);
    EXPECT_EQ(+back.macros[4].function, 160);
    EXPECT_EQ(back.buttonInfo[37], 0x22);
    EXPECT_EQ(back.exKeyBtnFun[0], 160);
    EXPECT_EQ(back.exKeyBtnFun[1], 176);
    EXPECT_EQ(back.buttonInfo[92], 0);
}

// A key reads back as remapped only when its cell sends a keyboard usage other
// than the one the key sends unremapped.
TEST(KeyTableImage, ReadBackRemapsOfOneKey) {
    constexpr int kKeyA = 59;
    constexpr int kWindows = kLeftCtrlKeyIndex;
    const struct {
        int key;
        KeyCell cell;
        std::uint8_t buttonInfo;
    } cases[] = {
        {kWindows, usageCell(0xE0), 0},     // the Left Ctrl code every key table carries there
        {kWindows, usageCell(0x05), 0x05},  // anything else there is a remap
        {kKeyA, usageCell(0x04), 0},        // A sending its own code
        {kKeyA, usageCell(0x05), 0x05},
        {kKeyA, usageCell(0xE0), 0xE0},     // Left Ctrl's code is A's remap, not its own code
        {kKeyA, kCellUnassigned, 0},
        {kKeyA, kCellDisabled, 0},
        {kKeyA, KeyCell{0x04, 0x00, 0x01, 0x8A}, 0},  // a consumer cell carries no key code
    };
    // Each case decodes a fresh table with only the one cell under test set, so nothing else can
    // produce the key's remap.
    for (const auto& c : cases) {
        KeyTable table{};
        // Every cell is filled with 0xFF bytes before the cell under test is copied in.
        std::memset(table.cells, 0xFF, sizeof table.cells);
        std::memcpy(table.cells[keyMatrix[c.key].cell()], c.cell.data(), 4);
        auto record = test::defaultRecord();
        decodeKeyTable(table, tableKeyCodes(), record->groups[0]);
        EXPECT_EQ(record->groups[0].buttonInfo[c.key], c.buttonInfo) << "key " << c.key << " cell " << int(c.cell[0])
                                                                     << " " << int(c.cell[1]);
    }
}

TEST(KeyTableImage, TheDefaultGroupReadsBackAsItself) {
    const auto record = test::defaultRecord();
    const KeyTable table = encodeKeyTable(record->groups[2], tableKeyCodes());
    auto decoded = test::defaultRecord();
    // Setting every remap to 0x33 first proves that the decoder writes every key's remap, zero
    // included; a key it skipped would break the equality.
    std::memset(decoded->groups[2].buttonInfo, 0x33, sizeof decoded->groups[2].buttonInfo);
    decodeKeyTable(table, tableKeyCodes(), decoded->groups[2]);
    EXPECT_TRUE(*decoded == *record);
}

TEST(KeyTableImage, DecodedLighting) {
    KeyTable table{};
    std::memset(table.cells, 0xFF, sizeof table.cells);
    // Effect 5 reads as effectEnabled 0 with mode 3 kept, while the levels, the custom level and
    // the index are copied across unchanged.
    table.light = {5, 3, {1, 2, 3}, 4, 1};
    auto record = test::defaultRecord();
    decodeKeyTable(table, tableKeyCodes(), record->groups[0]);
    const LightBlock& light = record->groups[0].light;
    EXPECT_EQ(light.effectEnabled, 0);
    EXPECT_EQ(light.effectMode, 3);
    EXPECT_EQ(light.effectLevel[2], 3);
    EXPECT_EQ(light.customLevel, 4);
    EXPECT_EQ(light.customIndex, 1);

    // Effect 2 reads as enabled, with the effect byte also taken as the mode.
    table.light.effect = 2;
    decodeKeyTable(table, tableKeyCodes(), record->groups[0]);
    EXPECT_EQ(light.effectEnabled, 1);
    EXPECT_EQ(light.effectMode, 2);
}

TEST(KeyTableImage, RepeatCountAboveOneMeansOneTime) {
    KeyTable table{};
    std::memset(table.cells, 0xFF, sizeof table.cells);
    std::memcpy(table.cells[macroKeyPosition(0).cell()], macroCell(0).data(), 4);
    // Start-stop play with a count of 3 decodes as a macro with repeatMode 0 and the count of 3
    // kept.
    table.macros[0].playMode = kPlayStartStop;
    table.macros[0].repeatCount = 3;
    auto record = test::defaultRecord();
    decodeKeyTable(table, tableKeyCodes(), record->groups[0]);
    EXPECT_EQ(+record->groups[0].macros[0].function, 32);
    EXPECT_EQ(record->groups[0].macros[0].repeatMode, 0);
    EXPECT_EQ(record->groups[0].macros[0].repeatCount, 3);
}

TEST(MacroImageFrames, ShiftAAndBack) {
    // Each event makes one frame with its own delay: Shift down gives modifiers 2 with delay 5, A
    // down adds key 4, A up leaves Shift with delay 3, Shift up leaves an empty frame with delay
    // 2, and then comes the end frame with 0x80 in byte 7 and delay 1.
    const auto slot = macroSlot({{0, 0xE1, 5}, {0, 0x04, 0}, {1, 0x04, 3}, {1, 0xE1, 2}});
    auto image = std::make_unique<MacroImage>();
    ASSERT_TRUE(encodeMacroImage(*slot, tableKeyCodes(), *image));
    EXPECT_EQ(frameBytes(*image, 0), (std::vector<std::uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 5}));
    EXPECT_EQ(frameBytes(*image, 1), (std::vector<std::uint8_t>{2, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(frameBytes(*image, 2), (std::vector<std::uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(frameBytes(*image, 3), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(frameBytes(*image, 4), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0, 1}));
    EXPECT_EQ(frameBytes(*image, 5), std::vector<std::uint8_t>(10, 0));

    // The slot starts with five other events, so the decoder has to overwrite them and clear what
    // is left for the byte-wise match with the original.
    auto back = macroSlot({{0, 0x09, 9}, {0, 0x0A, 9}, {0, 0x0B, 9}, {0, 0x0C, 9}, {0, 0x0D, 9}});
    decodeMacroImage(*image, tableKeyCodes(), *back);
    EXPECT_EQ(bytesOf(back.get(), sizeof *back), bytesOf(slot.get(), sizeof *slot));
}

TEST(MacroImageFrames, FullSlotEndsAtByte12200) {
    auto slot = macroSlot({});
    for (int s = 0; s < kMacroEventCount; ++s)
        slot->events[s] = {static_cast<std::uint8_t>(s % 2), static_cast<std::uint8_t>(0x04 + (s / 2) % 26), 0x0102};
    auto image = std::make_unique<MacroImage>();
    ASSERT_TRUE(encodeMacroImage(*slot, tableKeyCodes(), *image));
    EXPECT_EQ(frameBytes(*image, 1219), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(bytesOf(reinterpret_cast<const std::uint8_t*>(image.get()) + 12200, 10),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0, 1}));
    auto back = macroSlot({});
    decodeMacroImage(*image, tableKeyCodes(), *back);
    EXPECT_EQ(bytesOf(back->events, sizeof back->events), bytesOf(slot->events, sizeof slot->events));
}

TEST(MacroImageFrames, UnheldReleaseAndEighthKey) {
    // Up of a key never pressed: the frame repeats the held keys, keeping its delay.
    const auto stray = macroSlot({{0, 0x04, 1}, {1, 0x05, 7}, {1, 0x04, 1}});
    auto image = std::make_unique<MacroImage>();
    ASSERT_TRUE(encodeMacroImage(*stray, tableKeyCodes(), *image));
    // The stray release of key 5 repeats the held A with its own delay of 7; A's release then
    // leaves an empty frame with delay 1.
    EXPECT_EQ(frameBytes(*image, 1), (std::vector<std::uint8_t>{0, 4, 0, 0, 0, 0, 0, 0, 0, 7}));
    EXPECT_EQ(frameBytes(*image, 2), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));

    // Eight keys down: the eighth stays out of the frame until a place frees up.
    auto slot = macroSlot({});
    // Frames hold seven keys, so of 0x04 to 0x0B held down frame 7 shows 4 to 10; releasing 0x04
    // frees a place, and frame 8 shows 5 to 11.
    for (int k = 0; k < 8; ++k) slot->events[k] = {0, static_cast<std::uint8_t>(0x04 + k), 0};
    slot->events[8] = {1, 0x04, 0};
    ASSERT_TRUE(encodeMacroImage(*slot, tableKeyCodes(), *image));
    EXPECT_EQ(frameBytes(*image, 7), (std::vector<std::uint8_t>{0, 4, 5, 6, 7, 8, 9, 10, 0, 0}));
    EXPECT_EQ(frameBytes(*image, 8), (std::vector<std::uint8_t>{0, 5, 6, 7, 8, 9, 10, 11, 0, 0}));
}

TEST(MacroImageFrames, ImagesOnlyForMacrosAndBuiltIns) {
    auto slot = macroSlot({});
    auto image = std::make_unique<MacroImage>();
    for (const std::int32_t function : {160, 176, 83, 48, 65}) {
        slot->function = function;
        EXPECT_FALSE(encodeMacroImage(*slot, tableKeyCodes(), *image)) << function;
    }
    slot->function = 95;  // OF_SAVE_AS: F12 down, F12 up
    ASSERT_TRUE(encodeMacroImage(*slot, tableKeyCodes(), *image));
    // F12's usage 0x45 goes down, then up, then the end frame follows, each frame with delay 1.
    EXPECT_EQ(frameBytes(*image, 0), (std::vector<std::uint8_t>{0, 0x45, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(frameBytes(*image, 1), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(frameBytes(*image, 2), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0, 1}));
}

TEST(MacroImageFrames, BuiltInsComeBackAsTheLaterOfEqualSequences) {
    struct Case {
        std::int32_t encoded;
        std::int32_t decoded;
    };
    // Functions 49 and 51 encode to the same frames as 87 and 92 and decode as those later ones;
    // 50, 95 and 97 come back unchanged. Each decode needs a repeatCount of 1 to be recognised.
    for (const Case c : {Case{49, 87}, Case{51, 92}, Case{50, 50}, Case{95, 95}, Case{97, 97}}) {
        auto slot = macroSlot({});
        slot->function = c.encoded;
        auto image = std::make_unique<MacroImage>();
        ASSERT_TRUE(encodeMacroImage(*slot, tableKeyCodes(), *image));
        auto back = macroSlot({});
        back->repeatCount = 1;
        decodeMacroImage(*image, tableKeyCodes(), *back);
        EXPECT_EQ(+back->function, c.decoded) << c.encoded;
    }
}

TEST(MacroImageFrames, RecognitionNeedsOneTimeSingleRepeatAndKeyCodes) {
    auto slot = macroSlot({});
    slot->function = 50;
    auto image = std::make_unique<MacroImage>();
    ASSERT_TRUE(encodeMacroImage(*slot, tableKeyCodes(), *image));
    auto back = macroSlot({});
    // A repeatCount of 2 stops the built-in from being recognised, so the frames decode as a plain
    // recorded macro.
    back->repeatCount = 2;
    decodeMacroImage(*image, tableKeyCodes(), *back);
    EXPECT_EQ(+back->function, 32);

    // An empty recorded macro stays a macro even when no key codes are known.
    auto empty = macroSlot({});
    // An empty VirtualKeyCodes table still encodes the empty macro.
    ASSERT_TRUE(encodeMacroImage(*empty, VirtualKeyCodes{}, *image));
    empty->repeatCount = 1;
    decodeMacroImage(*image, VirtualKeyCodes{}, *empty);
    EXPECT_EQ(+empty->function, 32);
}

TEST(MacroImageFrames, DecodeLimits) {
    auto image = std::make_unique<MacroImage>();
    std::memset(image.get(), 0, sizeof *image);
    // Right Shift goes down while Left Shift is held: nothing changes in the
    // frame, and the event decodes with key 0.
    const auto slot = macroSlot({{0, 0xE1, 0}, {0, 0xE5, 4}, {0, 0x04, 0}});
    ASSERT_TRUE(encodeMacroImage(*slot, tableKeyCodes(), *image));
    auto back = macroSlot({});
    decodeMacroImage(*image, tableKeyCodes(), *back);
    EXPECT_EQ(back->events[0].key, 0xE1);
    EXPECT_EQ(back->events[1].key, 0);
    EXPECT_EQ(+back->events[1].delay, 4);
    EXPECT_EQ(macroEventCount(*back), 1);

    // Two modifier bits at once decode as key 0; only function 32 is decoded.
    std::memset(image.get(), 0, sizeof *image);
    // Modifier bits 0 and 1 are both set in the first frame.
    image->frames[0].modifiers = 3;
    decodeMacroImage(*image, tableKeyCodes(), *back);
    EXPECT_EQ(back->events[0].key, 0);
    back->function = 160;
    back->events[0] = {0, 0x04, 0};
    decodeMacroImage(*image, tableKeyCodes(), *back);
    EXPECT_EQ(back->events[0].key, 0x04);
}

// Key 0 sits at bit 5 of byte 0, key 91 at bit 0 of byte 1 and key 103 at bit 7 of byte 16. Any
// nonzero value, such as 200, sets its bit and decodes as 1, and decoding overwrites the buffer of
// 9s with 0 or 1 for every key.
TEST(PatternImageBits, RoundTripAndPadding) {
    std::uint8_t pattern[kKeyCount] = {};
    pattern[0] = 1;
    pattern[91] = 200;
    pattern[103] = 1;
    const PatternImage image = encodePatternImage(pattern);
    EXPECT_EQ(image.bits[0], 0x20);
    EXPECT_EQ(image.bits[1], 0x01);  // key 91 at 1.0
    EXPECT_EQ(image.bits[16], 0x80);
    EXPECT_EQ(bytesOf(image.zero, 46), std::vector<std::uint8_t>(46, 0));
    std::uint8_t back[kKeyCount];
    std::memset(back, 9, sizeof back);
    decodePatternImage(image, back);
    pattern[91] = 1;
    EXPECT_EQ(bytesOf(back, kKeyCount), bytesOf(pattern, kKeyCount));
}

TEST(KeyLevels, LevelValuesAndPatterns) {
    auto record = test::defaultRecord();
    LightBlock light = record->normalLight;
    light.effectEnabled = 0;
    light.customLevel = 2;
    // With the effect off, 104 cells carry the custom level's two bytes and 40 cells stay zero.
    KeyLevelTable table = encodeKeyLevelTable(light);
    int keyCells = 0;
    int emptyCells = 0;
    for (int c = 0; c < kMatrixCells; ++c) {
        const std::vector<std::uint8_t> value = bytesOf(table.level[c], 2);
        if (value == std::vector<std::uint8_t>{0xA0, 0x0D}) ++keyCells;
        if (value == std::vector<std::uint8_t>{0, 0}) ++emptyCells;
    }
    EXPECT_EQ(keyCells, 104);
    EXPECT_EQ(emptyCells, 40);

    // Level 0 and any level from 4 up share the value 4000.
    for (const auto& [level, value] : {std::pair{0, 4000}, {1, 3744}, {3, 2976}, {4, 4000}, {9, 4000}})
        EXPECT_EQ(keyLevelValue(static_cast<std::uint8_t>(level)), value);

    // With pattern 1 selected and key 5 marked in it, key 5's level becomes zero.
    light.customIndex = 1;
    light.customPattern[1][5] = 1;
    table = encodeKeyLevelTable(light);
    EXPECT_EQ(bytesOf(table.level[keyMatrix[5].cell()], 2), (std::vector<std::uint8_t>{0, 0}));

    // An index that names no pattern lights nothing, and reads nothing outside the block.
    light.customIndex = 200;
    table = encodeKeyLevelTable(light);
    EXPECT_EQ(bytesOf(table.level[keyMatrix[5].cell()], 2), (std::vector<std::uint8_t>{0xA0, 0x0D}));
}

}  // namespace
}  // namespace zr
