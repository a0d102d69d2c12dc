// A record goes to the keyboard model through the report layer as a full
// download does, comes back through the model's replies and the decoders,
// and must arrive with every field that the keyboard's layouts can carry.
#include "core/key_index.hpp"
#include "hid/download.hpp"
#include "hid/hot_keys.hpp"
#include "hid/key_functions.hpp"
#include "hid/key_level_table.hpp"
#include "hid/key_table.hpp"
#include "hid/light_fields.hpp"
#include "hid/macro_image.hpp"
#include "hid/pattern_image.hpp"
#include "hid/record_memory.hpp"
#include "hid/settings_block.hpp"
#include "hid/upload.hpp"
#include "hid_bridge.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace zr {
namespace {

using test::tableKeyCodes;

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    // A record that clamp accepts and that keeps within what the layouts
    // carry: left modifiers only, releases of held keys only, at most seven
    // keys held, key codes only where no macro-key cell covers them.
    std::unique_ptr<ConfigRecord> record() {
        auto r = test::defaultRecord();
        r->groupId = static_cast<std::uint8_t>(pick(0, 2));
        r->keyboardMode = static_cast<std::uint8_t>(pick(0, 1));
        light(r->normalLight);
        for (GroupBlock& group : r->groups) this->group(group);
        return r;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    void light(LightBlock& l) {
        l.effectEnabled = static_cast<std::uint8_t>(pick(0, 1));
        l.effectMode = static_cast<std::uint8_t>(pick(0, 4));
        l.customIndex = static_cast<std::uint8_t>(pick(0, 1));
        l.customLevel = static_cast<std::uint8_t>(pick(0, 4));
        for (auto& level : l.effectLevel) level = static_cast<std::uint8_t>(pick(1, 4));
        for (auto& pattern : l.customPattern)
            for (auto& key : pattern) key = static_cast<std::uint8_t>(pick(0, 1));
    }

    void group(GroupBlock& g) {
        // Config never stores a key's own code: that is "not remapped" (0).
        for (int j = 0; j < kKeyCount; ++j) {
            const int code = chance(30) ? pick(1, 255) : 0;
            g.buttonInfo[j] = code == defaultKeyCode(j) ? 0 : static_cast<std::uint8_t>(code);
        }
        g.buttonInfo[kLeftCtrlKeyIndex] = 0;
        for (int n = 0; n < kExtraKeyCount; ++n) g.exKeyBtnFun[n] = chance(50) ? kFunctionDisabled : kFunctionStandard;
        for (int k = 0; k < kMacroKeyPositions; ++k) {
            if (k < kMacroKeyCount || g.exKeyBtnFun[k - kMacroKeyCount] == kFunctionDisabled)
                g.buttonInfo[macroKeyIndex[k]] = 0;
        }
        for (auto& row : g.instance)
            for (auto& entry : row) entry.enabled = static_cast<std::uint8_t>(pick(0, 1));
        for (MacroSlot& slot : g.macros) macro(slot);
        light(g.light);
    }

    void macro(MacroSlot& slot) {
        const int kind = pick(0, 9);
        if (kind >= 6) {
            slot.function = kBuiltInMacros[pick(0, kBuiltInMacros.size() - 1)].code;
        } else if (kind >= 4) {
            slot.function = kFunctionTable[pick(0, kFunctionTable.size() - 1)].code;
        } else {
            slot.function = kFunctionMacro;
            slot.repeatMode = static_cast<std::uint8_t>(pick(0, 2));
            slot.repeatCount = static_cast<std::uint8_t>(slot.repeatMode == 0 ? pick(1, 255) : 1);
            for (int u = 0; u < 8; ++u) slot.name[u] = static_cast<char16_t>(pick(0, 0xFFFF));
            events(slot, kind == 0 ? kMacroEventCount : pick(0, 60));
        }
    }

    void events(MacroSlot& slot, int count) {
        std::vector<std::uint8_t> held;
        unsigned modifiers = 0;
        for (int s = 0; s < count; ++s) {
            MacroEvent& event = slot.events[s];
            event.delay = static_cast<std::uint16_t>(pick(0, 0xFFFF));
            const int choice = pick(0, 3);
            if (choice == 0) {
                const int bit = pick(0, 3);
                event.key = static_cast<std::uint8_t>(0xE0 + bit);
                event.action = (modifiers >> bit) & 1u;
                modifiers ^= 1u << bit;
            } else if (choice == 1 && !held.empty()) {
                const auto at = held.begin() + pick(0, static_cast<int>(held.size()) - 1);
                event = {1, *at, event.delay};
                held.erase(at);
            } else if (held.size() < 7) {
                std::uint8_t key;
                do {
                    key = static_cast<std::uint8_t>(chance(5) ? pick(240, 242) : pick(0x04, 0x65));
                } while (std::find(held.begin(), held.end(), key) != held.end());
                event = {0, key, event.delay};
                held.push_back(key);
            } else {
                event = {1, held.front(), event.delay};
                held.erase(held.begin());
            }
        }
    }

    std::mt19937 rng_;
};

// What the keyboard gives back for a record within the carried fields: a
// built-in macro returns as the later of equal sequences with its own
// events, and a function cell keeps only its code.
std::unique_ptr<ConfigRecord> carried(const ConfigRecord& record, const VirtualKeyCodes& codes) {
    auto expected = std::make_unique<ConfigRecord>(record);
    auto image = std::make_unique<MacroImage>();
    for (GroupBlock& group : expected->groups) {
        for (MacroSlot& slot : group.macros) {
            if (slot.function == kFunctionMacro) continue;
            if (const BuiltInMacro* macro = builtInMacro(slot.function)) {
                buildBuiltInSlot(*macro, codes, slot);
                encodeMacroImage(slot, codes, *image);
                slot.function = kFunctionMacro;
                decodeMacroImage(*image, codes, slot);
            } else {
                const std::int32_t function = slot.function;
                std::memset(&slot, 0, sizeof slot);
                slot.function = function;
            }
        }
    }
    return expected;
}

std::string firstDifference(const ConfigRecord& a, const ConfigRecord& b) {
    if (a.groupId != b.groupId || a.keyboardMode != b.keyboardMode || a.osdEnabled != b.osdEnabled) return "globals";
    if (!sameBytes(a.normalLight, b.normalLight)) return "normalLight";
    for (int g = 0; g < kGroupCount; ++g) {
        const GroupBlock& x = a.groups[g];
        const GroupBlock& y = b.groups[g];
        const std::string where = "group " + std::to_string(g) + ": ";
        if (!sameBytes(x.buttonInfo, y.buttonInfo)) return where + "buttonInfo";
        for (int i = 0; i < kMacroKeyCount; ++i) {
            if (!sameBytes(x.macros[i], y.macros[i]))
                return where + "macro " + std::to_string(i) + " function " + std::to_string(x.macros[i].function) +
                       "/" + std::to_string(y.macros[i].function);
        }
        if (!sameBytes(x.exKeyBtnFun, y.exKeyBtnFun)) return where + "exKeyBtnFun";
        if (!sameBytes(x.instance, y.instance)) return where + "instance";
        if (!sameBytes(x.light, y.light)) return where + "light";
    }
    return "none";
}

// Every image of a full download, in the order the service sends them.
void download(UsbDriver& driver, const ConfigRecord& record, const VirtualKeyCodes& codes) {
    hid::DownloadPlan plan;
    plan.settings = true;
    plan.masks.fill(0xFFFF);
    hid::sendDownload(driver, record, plan, codes, {[](hid::Progress) {}, [] {}});
}

// Everything an upload reads, in its order; returns the number of reads.
// The keyboard answers at once, so each block is decoded into `into` before
// the plan names the next one.
int upload(UsbDriver& driver, const ConfigRecord& into) {
    int reads = 0;
    for (std::optional<hid::BlockRead> block = hid::kSettingsRead; block;
         block = hid::nextUploadStep(into, *block).next) {
        driver.readBlock(block->kind, static_cast<std::uint8_t>(block->profile), static_cast<std::uint8_t>(block->index));
        ++reads;
    }
    return reads;
}

TEST(RoundTrip, GeneratedRecordsComeBackWhole) {
    const VirtualKeyCodes codes = tableKeyCodes();
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto original = Generator(seed).record();
        auto checked = std::make_unique<ConfigRecord>(*original);
        clamp(*checked);
        ASSERT_TRUE(*checked == *original) << "the generator must produce clamped records";

        // The keyboard's memory starts with leftovers that the download must not depend on.
        test::Bridge keyboard;
        std::mt19937 noise(seed);
        for (auto& byte : keyboard.model.memory()) byte = static_cast<std::uint8_t>(noise());
        const std::uint8_t ownBytes[3] = {keyboard.model.memory()[118], keyboard.model.memory()[119],
                                          keyboard.model.memory()[120]};

        // As after an arrival: read mode and profile (and the keyboard's own bytes), then download.
        keyboard.driver.setArrivalFlag(true);
        keyboard.driver.readRange(kSettingsFirst, kSettingsLast, BlockKind::settings, 0, 0);
        download(keyboard.driver, *original, codes);
        EXPECT_EQ(keyboard.model.badReports(), 0);
        EXPECT_EQ(keyboard.model.endDownloads(), 1);
        EXPECT_TRUE(std::equal(ownBytes, ownBytes + 3, keyboard.model.memory().begin() + 118));
        if (activeLight(*original).effectEnabled == 0) {
            EXPECT_TRUE(sameBytes(keyboard.model.keyLevels(), encodeKeyLevelTable(activeLight(*original))));
        }

        // A fresh service reads everything back from the same keyboard.
        auto decoded = test::defaultRecord();
        test::RecordingEvents events;
        UsbDriver reader(keyboard, events, *decoded);
        reader.setKeyCodes(codes);
        keyboard.listener = &reader;
        const int reads = upload(reader, *decoded);
        ASSERT_EQ(events.posts.size(), static_cast<std::size_t>(reads));
        for (const test::Posted& posted : events.posts) EXPECT_EQ(posted.message, 1276u);

        const auto expected = carried(*original, codes);
        for (int p = 0; p < kGroupCount; ++p) {
            for (int r = 0; r < kInstanceRows; ++r) {
                EXPECT_EQ(instanceMask(decoded->groups[p], r), instanceMask(expected->groups[p], r));
            }
            // A row comes back as its mask; which entry holds which bit is the decoder's choice.
            std::memcpy(expected->groups[p].instance, decoded->groups[p].instance, sizeof expected->groups[p].instance);
        }
        EXPECT_TRUE(*decoded == *expected) << firstDifference(*expected, *decoded);
    }
}

// The memory a keyboard leaves the factory with is what a full download of a
// record leaves in a blank memory, and reads back as that record.
TEST(RoundTrip, RecordImagesInMemoryAreWhatAFullDownloadWrites) {
    const VirtualKeyCodes codes = tableKeyCodes();
    for (unsigned seed = 0; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto record = seed == 0 ? test::defaultRecord() : Generator(seed).record();
        test::Bridge downloaded;
        download(downloaded.driver, *record, codes);
        std::vector<std::uint8_t> placed(kMemorySize, 0);
        writeRecordImages(*record, codes, placed);
        EXPECT_TRUE(std::equal(placed.begin(), placed.end(), downloaded.model.memory().begin()));
    }
}

TEST(RoundTrip, AFactoryFreshKeyboardReadsBackTheDefaults) {
    test::Bridge keyboard;
    writeRecordImages(*test::defaultRecord(), tableKeyCodes(), keyboard.model.memory());
    auto decoded = test::defaultRecord();
    UsbDriver reader(keyboard, keyboard.events, *decoded);
    reader.setKeyCodes(tableKeyCodes());
    keyboard.listener = &reader;
    upload(reader, *decoded);
    clamp(*decoded);
    EXPECT_TRUE(*decoded == *test::defaultRecord()) << firstDifference(*test::defaultRecord(), *decoded);
}

TEST(RoundTrip, DownloadReportsAreSealedAndInOrder) {
    const VirtualKeyCodes codes = tableKeyCodes();
    const auto original = Generator(99).record();
    test::Bridge keyboard;
    struct Tap : ReportSink {
        ReportSink* next = nullptr;
        std::vector<KeyboardReport> reports;
        SendResult send(const KeyboardReport& report) override {
            reports.push_back(report);
            return next->send(report);
        }
    } tap;
    tap.next = &keyboard;
    test::RecordingEvents events;
    auto record = test::defaultRecord();
    UsbDriver driver(tap, events, *record);
    download(driver, *original, codes);

    // The settings block opens the download, EndDownload closes it, and the
    // direct commands come just before in their fixed order.
    ASSERT_GE(tap.reports.size(), 10u);
    EXPECT_EQ(tap.reports[0].subCommand, sub::kPrepareRange);
    EXPECT_EQ(reportFirst(tap.reports[0]), 64u);
    EXPECT_EQ(reportLast(tap.reports[0]), 120u);
    EXPECT_EQ(reportLast(tap.reports[2]), 120u);
    EXPECT_EQ(reportFirst(tap.reports[3]), keyTableAddress(0));
    std::vector<std::uint8_t> expectedTail = {sub::kSetMode, sub::kSetProfile, sub::kSetHotKeys, sub::kSetLighting};
    if (activeLight(*original).effectEnabled == 0) expectedTail.insert(expectedTail.end(), 6, sub::kSetKeyLevels);
    expectedTail.push_back(sub::kEndDownload);
    std::vector<std::uint8_t> tail;
    for (auto it = tap.reports.end() - static_cast<std::ptrdiff_t>(expectedTail.size()); it != tap.reports.end(); ++it) {
        EXPECT_EQ(it->command, 6);
        tail.push_back(it->subCommand);
    }
    EXPECT_EQ(tail, expectedTail);
    for (const KeyboardReport& report : tap.reports) EXPECT_TRUE(checksumValid(report));
    EXPECT_EQ(keyboard.model.badReports(), 0);
}

TEST(RoundTrip, ReportEdgeCasesAgainstTheModel) {
    test::Bridge keyboard;
    auto memory = keyboard.model.memory();
    std::fill(memory.begin(), memory.end(), 0x5A);

    keyboard.driver.endDownload();
    EXPECT_EQ(keyboard.model.endDownloads(), 1);

    // The two-report settings write fills 64..120 and nothing beside it.
    SettingsBlock block{};
    std::memset(&block, 0x11, sizeof block);
    keyboard.driver.writeRange(kSettingsFirst, kSettingsLast, asBytes(block));
    EXPECT_EQ(memory[63], 0x5A);
    EXPECT_TRUE(std::all_of(memory.begin() + 64, memory.begin() + 121, [](std::uint8_t b) { return b == 0x11; }));
    EXPECT_EQ(memory[121], 0x5A);

    // The settings read is one request, answered by one reply of 57 useful bytes.
    keyboard.driver.readRange(kSettingsFirst, kSettingsLast, BlockKind::settings, 0, 0);
    EXPECT_EQ(keyboard.driver.readBack().received(), 57u);
    EXPECT_EQ(keyboard.driver.settingsBlock().retained[2], 0x11);

    // The pattern read's second reply carries 2 bytes of the pattern and 60 of
    // what follows it in memory, which must not reach the block.
    const std::uint32_t first = patternImageAddress(0, 0);
    std::fill(memory.begin() + first, memory.begin() + first + 64, 0);
    memory[first + 63] = 0xFF;
    keyboard.driver.readRange(first, first + 63, BlockKind::patternImage, 0, 0);
    const std::vector<std::uint8_t> kept(keyboard.driver.readBack().block().begin(),
                                         keyboard.driver.readBack().block().end());
    std::vector<std::uint8_t> expected(64, 0);
    expected[63] = 0xFF;
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(keyboard.driver.readBack().received(), 64u);
    EXPECT_EQ(keyboard.events.posts.back(), (test::Posted{1276, 4, 0}));
    EXPECT_EQ(keyboard.model.badReports(), 0);
}

}  // namespace
}  // namespace zr
