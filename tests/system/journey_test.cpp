// The whole journey with the real programs under Xvfb, an XEmbed tray and
// xdotool: the keyboard plugs in, the tray opens Config, a light pattern is
// recorded and applied, the keyboard's own profile key moves Config and shows
// the display's picture, the keyboard's configuration is loaded back, and
// unplugging closes everything. Screenshots of each step go to
// build/screenshots/journey/.
#include "config/skin/button_entry.hpp"
#include "config/skin/key_layout.hpp"
#include "core/config_record.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "core/xml_document.hpp"
#include "hid/device/bus_client.hpp"
#include "hid/memory_map.hpp"
#include "hid/settings_block.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"
#include "tests/support/wait_until.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

namespace zr {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;

const fs::path kBin(ZR_BIN_DIR);
// Where the main window shows the custom lighting page and, on it, the keyboard picture.
constexpr int kLightPageLeft = 64, kLightPageTop = 126;
constexpr int kKeyboardLeft = 64, kKeyboardTop = 236;
// Q, W and E on the keyboard picture.
constexpr int kPatternKeys[] = {39, 40, 41};
constexpr int kWindowsKey = 92;
constexpr std::uint8_t kLeftCtrlCode = 0xE0;

struct Point {
    int x = 0;
    int y = 0;
};

// The X display as xdotool sees it.
class Screen {
public:
    explicit Screen(std::string xdotool) : xdotool_(std::move(xdotool)) {}

    std::vector<std::string> visible(const std::string& how, const std::string& what) const {
        std::istringstream lines(test::run(xdotool_, {"search", "--onlyvisible", how, what}).out);
        std::vector<std::string> windows;
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) windows.push_back(line);
        return windows;
    }
    std::string windowNamed(const std::string& title) const {
        const auto windows = visible("--name", "^" + title + "$");
        return windows.empty() ? std::string() : windows.front();
    }
    // A visible window of Config other than its main window: the box it shows.
    std::string boxOver(const std::string& main) const {
        for (const auto& window : visible("--classname", "Config"))
            if (window != main) return window;
        return {};
    }
    void click(const std::string& window, Point at, int count = 1) const {
        test::run(xdotool_, {"mousemove", "--sync", "--window", window, std::to_string(at.x), std::to_string(at.y),
                             "click", "--repeat", std::to_string(count), "--delay", "60", "1"});
    }

private:
    std::string xdotool_;
};

Point centreOf(const skin::ButtonEntry& entry, int left = 0, int top = 0) {
    const QRect rect = entry.rect();
    return {left + rect.center().x(), top + rect.center().y()};
}

// The rectangle of a button of the skin's button document.
skin::ButtonEntry button(XmlDocument& buttons, std::string_view section, std::string_view key) {
    return skin::ParseButtonEntry(QString::fromStdU16String(buttons.lookupText(section, key)));
}

std::unique_ptr<ConfigRecord> storedRecord() {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    readRecord(*record, platform::settingsFile());
    clamp(*record);
    return record;
}

std::vector<int> litKeys(const std::uint8_t (&pattern)[kKeyCount]) {
    std::vector<int> keys;
    for (int key = 0; key < kKeyCount; ++key)
        if (pattern[key] != 0) keys.push_back(key);
    return keys;
}

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        const auto xdotool = test::findOnPath("xdotool");
        trayer_ = test::findOnPath("trayer");
        if (!test::onPath("Xvfb") || !xdotool || !trayer_) GTEST_SKIP() << "Xvfb, xdotool or trayer missing";
        screen_ = std::make_unique<Screen>(*xdotool);
        server_ = std::make_unique<test::VirtualXServer>();
        ASSERT_TRUE(server_->display());
        ::setenv("DISPLAY", server_->display()->c_str(), 1);
        ::unsetenv("QT_QPA_PLATFORM");
        fs::create_directories(shots_);
        ASSERT_TRUE(buttons_.load(kBin / "Buttons.xml"));
    }
    void TearDown() override { ::unsetenv("DISPLAY"); }

    void shoot(const std::string& name) const { test::run(kBin / "screen-grab", {(shots_ / (name + ".png")).string()}); }

    test::TempEnvironment environment_;
    std::optional<std::string> trayer_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<test::VirtualXServer> server_;
    XmlDocument buttons_;
    fs::path shots_ = kBin.parent_path() / "screenshots/journey";
};

TEST_F(Journey, FromPlugInToUnplugWithTheRealPrograms) {
    test::Process tray(*trayer_, {"--edge", "bottom", "--align", "right", "--width", "10", "--height", "32"});
    ASSERT_TRUE(waitUntil([&] { return !screen_->visible("--classname", "panel").empty(); }));
    test::Process hid(kBin / "Hid", {});
    ASSERT_TRUE(waitUntil([] { return fs::exists(*hid::busSocketPath()); }));

    // The keyboard plugs in: the service notes it and starts the tray.
    const auto plugged = std::chrono::steady_clock::now();
    const fs::path memory = environment_.folder() / "memory.bin";
    test::Process keyboard(kBin / "zr440-vkbd", {"--memory", memory.string()}, true);
    std::string icon;
    ASSERT_TRUE(waitUntil([&] {
        const auto icons = screen_->visible("--classname", "lantern");
        if (!icons.empty()) icon = icons.front();
        return !icon.empty();
    }));
    std::cout << "plug-in to tray icon: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - plugged).count()
              << " ms\n";
    EXPECT_EQ(readDevicePlug(platform::settingsFile()), 1);
    shoot("01-tray-icon");

    // A double click on the icon opens Config.
    screen_->click(icon, {8, 8}, 2);
    std::string config;
    ASSERT_TRUE(waitUntil([&] { return !(config = screen_->windowNamed(std::string(names::kTitleConfig))).empty(); }));
    shoot("02-config");

    // A CM1 pattern of three keys, recorded on the custom lighting page.
    screen_->click(config, centreOf(button(buttons_, "MAIN", "BUTTON_LIGHT")));
    const Point record = centreOf(button(buttons_, "LIGHT_OPTION_DLG", "BTN_RECORD"), kLightPageLeft, kLightPageTop);
    screen_->click(config, record);
    const skin::KeyEntries keys = skin::ReadKeyEntries(kBin / "Keyboard.ini");
    for (const int key : kPatternKeys) screen_->click(config, centreOf(keys[key], kKeyboardLeft, kKeyboardTop));
    screen_->click(config, record);
    shoot("03-pattern-recorded");

    // Apply: the keyboard's memory holds the three keys.
    screen_->click(config, centreOf(button(buttons_, "MAIN", "BUTTON_APPLY")));
    const std::vector<int> pattern(std::begin(kPatternKeys), std::end(kPatternKeys));
    ASSERT_TRUE(waitUntil([&] { return litKeys(storedRecord()->normalLight.customPattern[0]) == pattern; }));
    const auto inKeyboard = [&] {
        const std::string bytes = test::readBytes(memory);
        if (bytes.size() < kSettingsFirst + sizeof(SettingsBlock)) return std::vector<int>{};
        SettingsBlock block{};
        std::memcpy(&block, bytes.data() + kSettingsFirst, sizeof block);
        auto decoded = std::make_unique<ConfigRecord>();
        setDefaults(*decoded);
        bool arrival = false;
        decodeSettingsBlock(block, *decoded, arrival);
        return litKeys(decoded->normalLight.customPattern[0]);
    };
    EXPECT_TRUE(waitUntil([&] { return inKeyboard() == pattern; }, 15'000));
    EXPECT_TRUE(waitUntil([&] { return screen_->windowNamed(std::string(names::kTitleProgress)).empty(); }));
    shoot("04-applied");

    // The keyboard's own profile key: the service stores profile 2, tells
    // Config and shows the profile's picture.
    keyboard.write("profile 2\n");
    EXPECT_TRUE(waitUntil([] { return storedRecord()->groupId == 1; }));
    EXPECT_TRUE(waitUntil([&] { return !screen_->windowNamed(std::string(names::kTitleOsd)).empty(); }));
    shoot("05-profile-2-on-the-keyboard");

    // Load from Keyboard brings the same configuration back.
    const auto before = storedRecord();
    screen_->click(config, centreOf(button(buttons_, "MAIN", "BUTTON_LOAD")));
    std::string ask;
    ASSERT_TRUE(waitUntil([&] { return !(ask = screen_->boxOver(config)).empty(); }));
    screen_->click(ask, centreOf(button(buttons_, "LOAD_READ_DLG", "BUTTON_OK")));
    ASSERT_TRUE(waitUntil([&] { return screen_->boxOver(config) != ask && !screen_->boxOver(config).empty(); }));
    shoot("06-loading");
    const Point closeBox = centreOf(button(buttons_, "LOAD_FINISH_DLG", "BUTTON_OK"));
    EXPECT_TRUE(waitUntil([&] {
        const std::string box = screen_->boxOver(config);
        if (box.empty()) return true;
        screen_->click(box, closeBox);
        return false;
    }, 15'000));
    const auto after = storedRecord();
    // The keyboard always sends Left Ctrl from the Windows key, so that key
    // reads back as its own default code rather than as 0: the same setting.
    for (GroupBlock& group : after->groups)
        if (group.buttonInfo[kWindowsKey] == kLeftCtrlCode) group.buttonInfo[kWindowsKey] = 0;
    EXPECT_FALSE(settingsDiffer(*before, *after));
    for (int g = 0; g < kGroupCount; ++g) EXPECT_EQ(groupChangeMask(*before, *after, g), 0u) << g;
    EXPECT_EQ(litKeys(after->normalLight.customPattern[0]), pattern);
    shoot("07-loaded");

    // The keyboard leaves: Config and the tray close, the service notes it.
    keyboard.write("quit\n");
    EXPECT_EQ(keyboard.wait(), 0);
    EXPECT_TRUE(waitUntil([] {
        return !platform::titlePresent(names::kTitleConfig) && !platform::titlePresent(names::kTitleLantern);
    }));
    EXPECT_EQ(readDevicePlug(platform::settingsFile()), 0);
    shoot("08-unplugged");
    platform::post(names::kTitleOsd, msg::kClose);
    EXPECT_TRUE(waitUntil([] { return !platform::titlePresent(names::kTitleOsd); }));
}

}  // namespace
}  // namespace zr
