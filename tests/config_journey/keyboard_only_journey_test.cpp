// The configuration program worked with the keyboard alone, as a user without
// a mouse would: xdotool sends keys only, the window manager hands the focus
// back when a dialog closes, a drop-down menu leaves the keys with the main
// window, and Apply puts the changes on the virtual keyboard.
#include "core/config_record.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "hid/device/bus_client.hpp"
#include "hid/key_table.hpp"
#include "hid/memory_map.hpp"
#include "hid/virtual_key_codes.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "support/openbox_desktop.hpp"
#include "support/keyboard_departure.hpp"
#include "support/process.hpp"
#include "support/stored_record.hpp"
#include "support/temp_folder.hpp"
#include "support/wait_until.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <sstream>

namespace zr {
namespace {

const std::filesystem::path kBin(ZR_BIN_DIR);
constexpr std::uint8_t kUsageB = 0x05;
constexpr int kProfile2 = 1;
// The first sub-item of the function menu's second row.
constexpr std::int32_t kFirstSubFunction = 49;

using test::waitUntil;

class KeyboardOnlyJourney : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto missing = test::OpenboxDesktop::unavailable()) GTEST_SKIP() << *missing;
        desktop_.emplace();
        ASSERT_TRUE(desktop_->running()) << "the X session did not start";
        const std::filesystem::path log = environment_.folder() / "reports.log";
        ASSERT_NO_FATAL_FAILURE(test::arriveWithKeyboard(kBin, memoryFile(), log, hid_, keyboard_));
        test::ScopedEnvironment platform("QT_QPA_PLATFORM", "xcb");
        config_ = std::make_unique<test::Process>(kBin / "Config", std::vector<std::string>{});
        ASSERT_TRUE(waitUntil([&] { return !windowOf(names::kTitleConfig).empty(); }, 30'000))
            << "the main window did not show";
        ASSERT_TRUE(waitUntil([&] { return focusedWindow() == windowOf(names::kTitleConfig); }))
            << "the main window did not take the focus";
    }

    void TearDown() override { test::leaveWithKeyboard(keyboard_.get()); }

    std::filesystem::path memoryFile() const { return environment_.folder() / "memory.bin"; }
    std::string xdotool(const std::vector<std::string>& args) { return test::run(desktop_->xdotool(), args).out; }
    std::string windowOf(std::string_view title) {
        std::istringstream ids(xdotool({"search", "--onlyvisible", "--name", "^" + std::string(title) + "$"}));
        std::string id;
        std::getline(ids, id);
        return id;
    }
    std::string focusedWindow() {
        std::string id = xdotool({"getwindowfocus"});
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        return id;
    }
    // Keys to whichever window has the focus, as typed.
    void keys(const std::vector<std::string>& names) {
        std::vector<std::string> args{"key", "--delay", "40"};
        args.insert(args.end(), names.begin(), names.end());
        xdotool(args);
    }
    void tabs(int count) { keys(std::vector<std::string>(static_cast<std::size_t>(count), "Tab")); }
    int visibleConfigWindows() {
        std::istringstream ids(xdotool({"search", "--onlyvisible", "--classname", "Config"}));
        int count = 0;
        for (std::string id; std::getline(ids, id);) count += id.empty() ? 0 : 1;
        return count;
    }
    bool focusBackOnMainWindow() {
        return waitUntil([&] { return focusedWindow() == windowOf(names::kTitleConfig); });
    }

    test::TempEnvironment environment_;
    std::optional<test::OpenboxDesktop> desktop_;
    test::ScopedEnvironment source_{"ZR440_PAWL_SOURCE", std::nullopt};
    std::unique_ptr<test::Process> hid_;
    std::unique_ptr<test::Process> keyboard_;
    std::unique_ptr<test::Process> config_;
};

// The main window's Tab chain in reading order, from Profile 1 where the
// focus starts: Profile 2, Profile 3, Help, Minimize, Close, the four page
// tabs, Normal, Game; then the page's own controls (on the macro page G1's
// picture, then its field); then Import, Export, Load, Reset, Apply, OK,
// Cancel and round again.
TEST_F(KeyboardOnlyJourney, ProfileModeRemapAndGKeyByKeysAloneThenApply) {
    // Profile 2; Normal, the arrow to Game, Space.
    keys({"alt+2"});
    tabs(10);
    keys({"Right", "space"});

    // The key page, where the keyboard picture comes after Game and focuses
    // Esc; Right moves to F1, Space opens the switch-key dialog.
    keys({"ctrl+2", "Tab", "Right", "space"});
    ASSERT_TRUE(waitUntil([&] { return !windowOf(names::kTitleSwitch).empty(); }))
        << "the switch-key dialog did not open; the focus is on " << xdotool({"getwindowfocus", "getwindowname"});
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == windowOf(names::kTitleSwitch); }));
    // B is taken as the new key; Tab then reaches Reset and OK.
    keys({"b", "Tab", "Tab", "Return"});
    ASSERT_TRUE(waitUntil([&] { return windowOf(names::kTitleSwitch).empty(); })) << "the dialog did not close";
    ASSERT_TRUE(focusBackOnMainWindow());

    // The macro page; the hidden key page leaves the focus on Profile 1, and
    // G1's field is 13 stops on. F4 opens its menu, Down twice reaches the
    // second row, Right goes into its submenu, Enter takes the first sub-item.
    // The keys after it still reach the main window: Ctrl+S applies.
    keys({"ctrl+1"});
    tabs(13);
    const int windowsBefore = visibleConfigWindows();
    keys({"F4"});
    ASSERT_TRUE(waitUntil([&] { return visibleConfigWindows() > windowsBefore; })) << "G1's menu did not open";
    keys({"Down", "Down", "Right"});
    ASSERT_TRUE(waitUntil([&] { return visibleConfigWindows() > windowsBefore + 1; })) << "the submenu did not open";
    keys({"Return"});
    ASSERT_TRUE(waitUntil([&] { return visibleConfigWindows() == windowsBefore; })) << "the menu did not close";
    ASSERT_TRUE(focusBackOnMainWindow());

    keys({"ctrl+s"});
    ASSERT_TRUE(waitUntil([&] { return test::storedRecord()->keyboardMode == 1; })) << "Apply did not store the change";
    const auto record = test::storedRecord();
    auto defaults = std::make_unique<ConfigRecord>();
    setDefaults(*defaults);
    const GroupBlock& group = record->groups[kProfile2];
    EXPECT_EQ(record->keyboardMode, 1);
    EXPECT_EQ(record->groupId, kProfile2);
    int remapped = -1;
    for (int key = 0; key < kKeyCount; ++key)
        if (group.buttonInfo[key] != defaults->groups[kProfile2].buttonInfo[key]) {
            EXPECT_EQ(remapped, -1) << "more than one key changed";
            remapped = key;
        }
    ASSERT_NE(remapped, -1) << "no key was remapped";
    EXPECT_EQ(group.buttonInfo[remapped], kUsageB);
    const std::int32_t g1 = group.macros[0].function;  // a copy: the field is packed
    EXPECT_EQ(g1, kFirstSubFunction);

    const VirtualKeyCodes codes = VirtualKeyCodes::fromKeyCodeTable();
    const KeyTable table = encodeKeyTable(group, codes);
    const std::string expected(reinterpret_cast<const char*>(&table), sizeof table);
    // G1's function has a place of its own in the table.
    auto withoutFunction = std::make_unique<ConfigRecord>(*record);
    withoutFunction->groups[kProfile2].macros[0].function = defaults->groups[kProfile2].macros[0].function;
    const KeyTable before = encodeKeyTable(withoutFunction->groups[kProfile2], codes);
    EXPECT_NE(std::memcmp(&before, &table, sizeof table), 0) << "G1's function does not show in the key table";
    EXPECT_TRUE(waitUntil([&] {
        const std::string memory = test::readBytes(memoryFile());
        return memory.size() >= keyTableAddress(kProfile2) + sizeof table &&
               memory.compare(keyTableAddress(kProfile2), sizeof table, expected) == 0;
    })) << "the virtual keyboard's key table does not hold the remap";
}

}  // namespace
}  // namespace zr
