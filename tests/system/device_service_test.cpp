// The device service, the virtual keyboard and the command line, started as
// real programs in throwaway folders.
#include "core/bytes.hpp"
#include "core/config_files.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "hid/device/bus_client.hpp"
#include "hid/key_table.hpp"
#include "hid/macro_image.hpp"
#include "hid/memory_map.hpp"
#include "hid/pattern_image.hpp"
#include "hid/settings_block.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/wait_until.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace zr {
namespace {

const std::filesystem::path kBin(ZR_BIN_DIR);

using test::waitUntil;

std::size_t lineCount(const std::filesystem::path& file) {
    const std::string text = test::readBytes(file);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Macros in two profiles, remaps, patterns, hot keys, game mode; every value
// one that the keyboard gives back as it was.
std::unique_ptr<ConfigRecord> sampleRecord() {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    record->groupId = 2;
    record->keyboardMode = 1;
    for (int g = 0; g < kGroupCount; ++g) {
        GroupBlock& group = record->groups[g];
        group.buttonInfo[92] = 0xE0;  // the keyboard keeps the Windows key as Left Ctrl
        group.buttonInfo[10 + g] = static_cast<std::uint8_t>(0x04 + g);
        group.light.customPattern[0][g * 7] = 1;
        group.light.customPattern[1][100 - g] = 1;
        group.light.effectMode = static_cast<std::uint8_t>(g);
        group.instance[g][1] = {1, 1};
        group.exKeyBtnFun[4] = kFunctionDisabled;
    }
    record->groups[2].light.effectEnabled = 0;
    record->groups[2].light.customIndex = 1;
    for (int g : {0, 2}) {
        for (int i : {1, 7}) {
            MacroSlot& slot = record->groups[g].macros[i];
            slot.function = kFunctionMacro;
            slot.repeatCount = 1;
            slot.name[0] = u'M';
            slot.name[1] = static_cast<char16_t>(u'0' + i);
            for (int e = 0; e < 40; ++e) slot.events[e] = {static_cast<std::uint8_t>(e & 1), static_cast<std::uint8_t>(0x04 + e / 2), 5};
        }
    }
    return record;
}

std::size_t fullDownloadReports(const ConfigRecord& record) {
    std::size_t reports = 3 + kGroupCount * (80 + 2 * 3) + 5;
    for (const GroupBlock& group : record.groups)
        for (const MacroSlot& slot : group.macros)
            if (slot.function == kFunctionMacro) reports += 1 + 237;
    if (activeLight(record).effectEnabled == 0) reports += 6;
    return reports;
}

class DeviceService : public ::testing::Test {
protected:
    test::TempEnvironment environment;
    std::filesystem::path file(const std::string& name) const { return environment.folder() / name; }

    std::unique_ptr<test::Process> startHid() {
        auto hid = std::make_unique<test::Process>(kBin / "Hid", std::vector<std::string>{});
        // The bus opens at the end of the start-up, after the service has
        // closed whatever configuration program it found.
        EXPECT_TRUE(waitUntil([] { return std::filesystem::exists(*hid::busSocketPath()); }));
        return hid;
    }
    std::unique_ptr<test::Process> startKeyboard(const std::string& log = "reports.log") {
        auto keyboard = std::make_unique<test::Process>(
            kBin / "zr440-vkbd", std::vector<std::string>{"--memory", file("memory.bin"), "--log", file(log)}, true);
        EXPECT_TRUE(waitUntil([this] { return readDevicePlug(platform::settingsFile()) == 1; }));
        // The settings read that follows an arrival.
        EXPECT_TRUE(waitUntil([&] { return lineCount(file(log)) >= 1; }));
        return keyboard;
    }
    test::Result ctl(const std::vector<std::string>& args) { return test::run(kBin / "zr440ctl", args); }
};

TEST_F(DeviceService, ApplyLandsImageForImageAndLoadBringsItBack) {
    const auto hid = startHid();
    auto keyboard = startKeyboard();
    const auto record = sampleRecord();
    ASSERT_TRUE(exportConfiguration(*record, file("sample.conf")));

    const test::Result applied = ctl({"apply", file("sample.conf")});
    ASSERT_EQ(applied.code, 0) << applied.out;
    EXPECT_NE(applied.out.find("progress 4 100"), std::string::npos);
    const std::size_t expected = 1 + fullDownloadReports(*record);
    ASSERT_TRUE(waitUntil([&] { return lineCount(file("reports.log")) >= expected; }));
    keyboard->write("quit\n");
    EXPECT_EQ(keyboard->wait(), 0);
    EXPECT_EQ(lineCount(file("reports.log")), expected);

    const std::string memory = test::readBytes(file("memory.bin"));
    ASSERT_EQ(memory.size(), kMemorySize);
    auto region = [&](std::uint32_t address, std::size_t size) { return memory.substr(address, size); };
    auto bytesOf = [](const auto& image) {
        const auto view = asBytes(image);
        return std::string(reinterpret_cast<const char*>(view.data()), view.size());
    };
    const VirtualKeyCodes codes = VirtualKeyCodes::fromKeyCodeTable();
    EXPECT_EQ(region(kSettingsFirst, sizeof(SettingsBlock)), bytesOf(encodeSettingsBlock(*record, SettingsBlock{})));
    for (int g = 0; g < kGroupCount; ++g) {
        const GroupBlock& group = record->groups[g];
        EXPECT_EQ(region(keyTableAddress(g), sizeof(KeyTable)), bytesOf(encodeKeyTable(group, codes))) << g;
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(region(patternImageAddress(g, j), sizeof(PatternImage)),
                      bytesOf(encodePatternImage(group.light.customPattern[j])));
        for (int i = 0; i < kMacroKeyCount; ++i) {
            auto image = std::make_unique<MacroImage>();
            if (encodeMacroImage(group.macros[i], codes, *image)) {
                EXPECT_EQ(region(macroImageAddress(g, i), sizeof(MacroImage)), bytesOf(*image)) << g << "/" << i;
            }
        }
    }

    keyboard = startKeyboard("again.log");  // plugs in again with the memory it kept
    ASSERT_TRUE(writeRecord(ConfigRecord{}, platform::settingsFile()));
    const test::Result loaded = ctl({"load", file("loaded.conf")});
    ASSERT_EQ(loaded.code, 0) << loaded.out;
    // The last macro is that of profile 2's slot 7; the scan then passes the
    // slots after it before the upload ends.
    EXPECT_TRUE(loaded.out.ends_with("progress 4 66\nprogress 4 68\nprogress 4 70\nprogress 4 72\n")) << loaded.out;
    auto expectedRecord = std::make_unique<ConfigRecord>(*record);
    clamp(*expectedRecord);
    EXPECT_TRUE(importConfiguration(file("loaded.conf")) == *expectedRecord);
}

TEST_F(DeviceService, KeyboardEventsReachConfigurationSettingsAndDisplay) {
    const auto hid = startHid();
    test::Process config(kBin / "zr440ctl", {"listen", std::string(names::kTitleConfig)});
    test::Process osd(kBin / "zr440ctl", {"listen", std::string(names::kTitleOsd)});
    ASSERT_TRUE(waitUntil([] {
        return platform::titlePresent(names::kTitleConfig) && platform::titlePresent(names::kTitleOsd);
    }));
    auto keyboard = startKeyboard();
    EXPECT_EQ(config.readLine(), "1275 1 0") << "mode and profile read after the arrival";

    keyboard->write("profile 2\n");
    EXPECT_EQ(config.readLine(), "2926 0 1");
    EXPECT_EQ(osd.readLine(), "74 0 " + (kBin / "OSD" / "Profile_2.png").string());
    EXPECT_EQ(importConfiguration(platform::settingsFile()).groupId, 1);

    keyboard->write("mode game\nlevel 2\nmacro 9\n");
    EXPECT_EQ(config.readLine(), "2925 0 1");
    EXPECT_EQ(config.readLine(), "2927 0 2");
    EXPECT_EQ(osd.readLine(), "74 0 " + (kBin / "OSD" / "Gamming_mode.png").string());
    EXPECT_EQ(osd.readLine(), "74 0 " + (kBin / "OSD" / "Led_50%.png").string());
    EXPECT_EQ(osd.readLine(), "74 0 " + (kBin / "OSD" / "Macro-G9.png").string());

    keyboard->write("record 2 5 6 7\n");
    EXPECT_EQ(config.readLine(), "1275 4 1");
    const ConfigRecord stored = importConfiguration(platform::settingsFile());
    EXPECT_EQ(stored.groups[1].light.effectEnabled, 0);
    EXPECT_EQ(stored.groups[1].light.customIndex, 1);
    EXPECT_EQ(stored.groups[1].light.customPattern[1][6], 1);

    keyboard->write("quit\n");
    EXPECT_EQ(config.readLine(), "16 0 0") << "the keyboard left: the configuration program is closed";
}

TEST_F(DeviceService, UnplugDuringADownloadStillCompletesItsProgress) {
    const auto hid = startHid();
    auto keyboard = startKeyboard();
    ASSERT_TRUE(exportConfiguration(*sampleRecord(), file("sample.conf")));
    test::Process apply(kBin / "zr440ctl", {"apply", file("sample.conf")});
    ASSERT_TRUE(waitUntil([&] { return lineCount(file("reports.log")) > 50; }));
    keyboard->write("unplug\n");
    EXPECT_EQ(apply.wait(), 0);
    EXPECT_TRUE(platform::titlePresent(names::kTitleHid)) << "the service is still running";
}

TEST_F(DeviceService, WithoutTheServiceApplyKeepsTheSettingsAndSaysSo) {
    auto record = sampleRecord();
    ASSERT_TRUE(exportConfiguration(*record, file("sample.conf")));
    EXPECT_EQ(ctl({"apply", file("sample.conf")}).code, 8);
    clamp(*record);
    EXPECT_TRUE(importConfiguration(platform::settingsFile()) == *record);
}

TEST_F(DeviceService, ASecondServiceEndsAtOnce) {
    const auto hid = startHid();
    test::Process second(kBin / "Hid", {});
    EXPECT_EQ(second.wait(), 0);
    EXPECT_TRUE(platform::titlePresent(names::kTitleHid));
}

}  // namespace
}  // namespace zr
