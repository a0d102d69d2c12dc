// The whole journey with the real programs under Xvfb, an XEmbed tray and
// xdotool: the keyboard plugs in, the tray opens Config, G3 becomes a
// built-in macro from a drop-down list, a key is remapped and a light pattern
// recorded, all applied, the keyboard's own profile key moves Config and shows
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
#include "hid/key_functions.hpp"
#include "hid/key_table.hpp"
#include "hid/macro_image.hpp"
#include "hid/memory_map.hpp"
#include "hid/pattern_image.hpp"
#include "hid/virtual_key_codes.hpp"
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
// Where the main window shows the custom lighting page and the keyboard picture on it and on the key page.
constexpr int kLightPageLeft = 64, kLightPageTop = 126;
constexpr int kKeyboardLeft = 64, kKeyboardTop = 236;
constexpr int kKeyboardOnKeyPageLeft = 63, kKeyboardOnKeyPageTop = 156;
constexpr int kMacroPageLeft = 37, kMacroPageTop = 106;
// The function menu's rows: 25 pixels below a 2-pixel edge, in the menu and in its sub-lists.
constexpr int kMenuRowHeight = 25, kMenuEdge = 2;
// G3 takes Save As, the fifteenth item of OFFICE, the fourth item of the function menu.
constexpr int kG3 = 2;
constexpr int kOfficeRow = 3, kSaveAsRow = 14;
constexpr int kSaveAs = 95;
// Q, W and E on the keyboard picture; A, remapped to B.
constexpr int kPatternKeys[] = {39, 40, 41};
constexpr int kKeyA = 59;
constexpr std::uint8_t kUsageB = 0x05;
constexpr int kWindowsKey = 92;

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
        const auto others = windowsOver(main);
        return others.empty() ? std::string() : others.front();
    }
    std::vector<std::string> windowsOver(const std::string& main) const {
        auto windows = visible("--classname", "Config");
        std::erase(windows, main);
        return windows;
    }
    void press(const std::string& key) const { test::run(xdotool_, {"key", key}); }
    void hover(const std::string& window, Point at) const {
        test::run(xdotool_, {"mousemove", "--sync", "--window", window, std::to_string(at.x), std::to_string(at.y)});
    }
    void click(const std::string& window, Point at, int count = 1) const {
        test::run(xdotool_, {"mousemove", "--sync", "--window", window, std::to_string(at.x), std::to_string(at.y),
                             "click", "--repeat", std::to_string(count), "--delay", "60", "1"});
    }

private:
    std::string xdotool_;
};

Point menuRow(int row) { return {40, kMenuEdge + row * kMenuRowHeight + kMenuRowHeight / 2}; }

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
        display_.emplace("DISPLAY", *server_->display());
        fs::remove_all(shots_);
        fs::create_directories(shots_);
        ASSERT_TRUE(buttons_.load(kBin / "Buttons.xml"));
    }

    void shoot(const std::string& name) const { test::run(kBin / "screen-grab", {(shots_ / (name + ".png")).string()}); }

    test::TempEnvironment environment_;
    std::optional<std::string> trayer_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<test::VirtualXServer> server_;
    std::optional<test::ScopedEnvironment> display_;
    test::ScopedEnvironment platform_{"QT_QPA_PLATFORM", std::nullopt};
    test::ScopedEnvironment wayland_{"WAYLAND_DISPLAY", std::nullopt};
    test::ScopedEnvironment hookSource_{"ZR440_PAWL_SOURCE", std::nullopt};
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

    // Game mode, the macro page: G3's menu, OFFICE, and Save As from its sub-list.
    // A click that comes while the new window is still settling goes
    // unanswered, so the steps repeat until the menu shows.
    std::string menu;
    for (int attempt = 0; attempt < 5 && menu.empty(); ++attempt) {
        screen_->click(config, centreOf(button(buttons_, "MAIN", "BUTTON_GAME")));
        screen_->click(config, centreOf(button(buttons_, "MAIN", "BUTTON_MACRO")));
        screen_->click(config, centreOf(button(buttons_, "MACRO_MANAGE", "BUTTON_G3"), kMacroPageLeft, kMacroPageTop));
        waitUntil([&] { return !(menu = screen_->boxOver(config)).empty(); }, 2000);
    }
    ASSERT_FALSE(menu.empty()) << "G3's menu did not open";
    // The sub-list opens while the mouse moves over its item.
    std::string officeList;
    int nudge = 0;
    ASSERT_TRUE(waitUntil([&] {
        const Point office = menuRow(kOfficeRow);
        screen_->hover(menu, {office.x + (nudge++ % 2), office.y});
        const auto shown = screen_->windowsOver(config);
        for (const auto& window : shown)
            if (window != menu) officeList = window;
        return !officeList.empty();
    }));
    shoot("03-office-list");
    screen_->click(officeList, menuRow(kSaveAsRow));
    ASSERT_TRUE(waitUntil([&] { return screen_->windowsOver(config).empty(); })) << "the menu stayed open";

    // The key page: A becomes B, pressed on the keyboard in the switch-key
    // dialog, repeated until the dialog shows.
    const skin::KeyEntries keys = skin::ReadKeyEntries(kBin / "Keyboard.ini");
    std::string switchKey;
    for (int attempt = 0; attempt < 5 && switchKey.empty(); ++attempt) {
        screen_->click(config, centreOf(button(buttons_, "MAIN", "BUTTON_ASSIGN")));
        screen_->click(config, centreOf(keys[kKeyA], kKeyboardOnKeyPageLeft, kKeyboardOnKeyPageTop));
        waitUntil([&] { return !(switchKey = screen_->windowNamed(std::string(names::kTitleSwitch))).empty(); }, 2000);
    }
    ASSERT_FALSE(switchKey.empty()) << "the switch-key dialog did not open";
    screen_->press("b");
    shoot("04-key-a-becomes-b");
    screen_->click(switchKey, centreOf(button(buttons_, "SWITCH_KEY_DLG", "BUTTON_OK")));
    ASSERT_TRUE(waitUntil([&] { return screen_->windowNamed(std::string(names::kTitleSwitch)).empty(); }));

    // A CM1 pattern of three keys, recorded on the custom lighting page.
    screen_->click(config, centreOf(button(buttons_, "MAIN", "BUTTON_LIGHT")));
    const Point record = centreOf(button(buttons_, "LIGHT_OPTION_DLG", "BTN_RECORD"), kLightPageLeft, kLightPageTop);
    screen_->click(config, record);
    for (const int key : kPatternKeys) screen_->click(config, centreOf(keys[key], kKeyboardLeft, kKeyboardTop));
    screen_->click(config, record);
    shoot("05-pattern-recorded");

    // Apply: the keyboard's memory holds Save As, the remap and the three keys.
    screen_->click(config, centreOf(button(buttons_, "MAIN", "BUTTON_APPLY")));
    const std::vector<int> pattern(std::begin(kPatternKeys), std::end(kPatternKeys));
    ASSERT_TRUE(waitUntil([&] {
        const auto stored = storedRecord();
        return stored->groups[0].buttonInfo[kKeyA] == kUsageB && stored->groups[0].macros[kG3].function == kSaveAs &&
               litKeys(stored->groups[0].light.customPattern[0]) == pattern;
    }));
    const auto applied = storedRecord();
    EXPECT_EQ(applied->keyboardMode, 1);
    const VirtualKeyCodes codes = VirtualKeyCodes::fromKeyCodeTable();
    const KeyTable table = encodeKeyTable(applied->groups[0], codes);
    MacroSlot saveAs{};
    buildBuiltInSlot(*builtInMacro(kSaveAs), codes, saveAs);
    MacroImage saveAsImage{};
    ASSERT_TRUE(encodeMacroImage(saveAs, codes, saveAsImage));
    const auto inKeyboard = [&] {
        const std::string bytes = test::readBytes(memory);
        if (bytes.size() < kMemorySize) return false;
        PatternImage image{};
        std::memcpy(&image, bytes.data() + patternImageAddress(0, 0), sizeof image);
        std::uint8_t lit[kKeyCount] = {};
        decodePatternImage(image, lit);
        return litKeys(lit) == pattern &&
               std::memcmp(bytes.data() + keyTableAddress(0), &table, sizeof table) == 0 &&
               std::memcmp(bytes.data() + macroImageAddress(0, kG3), &saveAsImage, sizeof saveAsImage) == 0;
    };
    EXPECT_TRUE(waitUntil(inKeyboard, 60'000));
    EXPECT_TRUE(waitUntil([&] { return screen_->windowNamed(std::string(names::kTitleProgress)).empty(); }));
    shoot("06-applied");

    // The keyboard's own profile key: the service stores profile 2, tells
    // Config and shows the profile's picture.
    keyboard.write("profile 2\n");
    EXPECT_TRUE(waitUntil([] { return storedRecord()->groupId == 1; }));
    EXPECT_TRUE(waitUntil([&] { return !screen_->windowNamed(std::string(names::kTitleOsd)).empty(); }));
    shoot("07-profile-2-on-the-keyboard");

    // Load from Keyboard brings the same configuration back.
    const auto before = storedRecord();
    screen_->click(config, centreOf(button(buttons_, "MAIN", "BUTTON_LOAD")));
    std::string ask;
    ASSERT_TRUE(waitUntil([&] { return !(ask = screen_->boxOver(config)).empty(); }));
    screen_->click(ask, centreOf(button(buttons_, "LOAD_READ_DLG", "BUTTON_OK")));
    ASSERT_TRUE(waitUntil([&] { return screen_->boxOver(config) != ask && !screen_->boxOver(config).empty(); }));
    shoot("08-loading");
    const Point closeBox = centreOf(button(buttons_, "LOAD_FINISH_DLG", "BUTTON_OK"));
    EXPECT_TRUE(waitUntil([&] {
        const std::string box = screen_->boxOver(config);
        if (box.empty()) return true;
        screen_->click(box, closeBox);
        return false;
    }, 60'000));
    const auto after = storedRecord();
    // The keyboard always sends Left Ctrl from the Windows key; that is its own
    // code, so the key comes back unremapped.
    for (const GroupBlock& group : after->groups) EXPECT_EQ(group.buttonInfo[kWindowsKey], 0);
    // A built-in function comes back with the steps the keyboard plays, and as itself.
    before->groups[0].macros[kG3] = saveAs;
    before->groups[0].macros[kG3].function = kSaveAs;
    EXPECT_FALSE(settingsDiffer(*before, *after));
    for (int g = 0; g < kGroupCount; ++g) EXPECT_EQ(groupChangeMask(*before, *after, g), 0u) << g;
    EXPECT_EQ(litKeys(after->groups[0].light.customPattern[0]), pattern);
    EXPECT_EQ(after->groups[0].buttonInfo[kKeyA], kUsageB);
    EXPECT_EQ(after->groups[0].macros[kG3].function, kSaveAs);
    shoot("09-loaded");

    // The keyboard leaves: Config and the tray close, the service notes it.
    keyboard.write("quit\n");
    EXPECT_EQ(keyboard.wait(), 0);
    EXPECT_TRUE(waitUntil([] {
        return !platform::titlePresent(names::kTitleConfig) && !platform::titlePresent(names::kTitleLantern);
    }));
    EXPECT_EQ(readDevicePlug(platform::settingsFile()), 0);
    shoot("10-unplugged");
    platform::post(names::kTitleOsd, msg::kClose);
    EXPECT_TRUE(waitUntil([] { return !platform::titlePresent(names::kTitleOsd); }));
}

}  // namespace
}  // namespace zr
