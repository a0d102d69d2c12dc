// The configuration program, the device service and the virtual keyboard as
// real programs under a private X server, worked with xdotool's mouse and
// keys as a user would: a key remapped by pressing the new key, a profile hot
// key set, a conflicting one refused, and Apply putting it on the keyboard.
#include "config/skin/button_entry.hpp"
#include "config/skin/key_layout.hpp"
#include "config/skin/skin_documents.hpp"
#include "core/config_record.hpp"
#include "core/key_index.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "hid/device/bus_client.hpp"
#include "hid/key_table.hpp"
#include "hid/memory_map.hpp"
#include "hid/virtual_key_codes.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "support/keyboard_departure.hpp"
#include "support/process.hpp"
#include "support/stored_record.hpp"
#include "support/temp_folder.hpp"
#include "support/virtual_x_server.hpp"
#include "support/wait_until.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

namespace zr {
namespace {

const std::filesystem::path kBin(ZR_BIN_DIR);
constexpr int kKeyA = 59;
constexpr std::uint8_t kUsageB = 0x05;
// Where the main window puts its pages and the keyboard picture on the key page.
const QPoint kKeyPagePlace(71, 371);
const QPoint kKeyboardOnKeyPage(63, 156);

using test::waitUntil;

class KeyPageJourney : public ::testing::Test {
protected:
    void SetUp() override {
        xdotool_ = test::findOnPath("xdotool").value_or("");
        if (!test::onPath("Xvfb") || xdotool_.empty()) GTEST_SKIP() << "Xvfb or xdotool missing";
        server_.emplace();
        ASSERT_TRUE(server_->display()) << "Xvfb did not start";
        display_.emplace("DISPLAY", *server_->display());
        const std::filesystem::path log = environment_.folder() / "reports.log";
        ASSERT_NO_FATAL_FAILURE(test::arriveWithKeyboard(kBin, memoryFile(), log, hid_, keyboard_));
        test::ScopedEnvironment platform("QT_QPA_PLATFORM", "xcb");
        config_ = std::make_unique<test::Process>(kBin / "Config", std::vector<std::string>{});
        ASSERT_TRUE(windowRect(names::kTitleConfig)) << "the main window did not show";
    }

    void TearDown() override { test::leaveWithKeyboard(keyboard_.get()); }

    std::filesystem::path memoryFile() const { return environment_.folder() / "memory.bin"; }

    std::string xdotool(const std::vector<std::string>& args) { return test::run(xdotool_, args).out; }
    void click(QPoint at) {
        xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())});
        xdotool({"click", "1"});
    }

    // The visible window of that title on the screen, once it is there.
    std::optional<QRect> windowRect(std::string_view title, int timeoutMs = 30'000) {
        std::optional<QRect> found;
        waitUntil([&] {
            std::istringstream ids(xdotool({"search", "--onlyvisible", "--name", "^" + std::string(title) + "$"}));
            std::string id;
            if (!std::getline(ids, id) || id.empty()) return false;
            std::istringstream shell(xdotool({"getwindowgeometry", "--shell", id}));
            int values[4] = {};
            for (std::string line; std::getline(shell, line);) {
                const char* keys[] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
                for (int k = 0; k < 4; ++k)
                    if (line.rfind(keys[k], 0) == 0) values[k] = std::stoi(line.substr(std::strlen(keys[k])));
            }
            found = QRect(values[0], values[1], values[2], values[3]);
            return true;
        }, timeoutMs);
        return found;
    }
    // Config's visible windows: its main window, its boxes and its open menu.
    int visibleConfigWindows() {
        std::istringstream ids(xdotool({"search", "--onlyvisible", "--classname", "Config"}));
        int count = 0;
        for (std::string id; std::getline(ids, id);) count += id.empty() ? 0 : 1;
        return count;
    }
    bool windowGone(std::string_view title) {
        return waitUntil([&] {
            return xdotool({"search", "--onlyvisible", "--name", "^" + std::string(title) + "$"}).empty();
        });
    }

    QRect entry(QStringView section, QStringView key) const {
        return skin::ParseButtonEntry(documents_.button(section, key)).rect();
    }
    // Clicks the centre of a control of a window whose top-left corner is `origin`.
    void clickControl(QPoint origin, QStringView section, QStringView key) {
        click(origin + entry(section, key).center());
    }
    void clickOnKeyPage(QStringView key) { clickControl(kKeyPagePlace, u"KEY_ASSIGN_DLG", key); }

    test::TempEnvironment environment_;
    skin::SkinDocuments documents_ = skin::LoadSkinDocuments(kBin);
    std::string xdotool_;
    std::optional<test::VirtualXServer> server_;
    std::optional<test::ScopedEnvironment> display_;
    test::ScopedEnvironment wayland_{"WAYLAND_DISPLAY", std::nullopt};
    test::ScopedEnvironment source_{"ZR440_PAWL_SOURCE", std::nullopt};
    std::unique_ptr<test::Process> hid_;
    std::unique_ptr<test::Process> keyboard_;
    std::unique_ptr<test::Process> config_;
};

TEST_F(KeyPageJourney, RemapAKeyAndSetAHotKeyByMouseAndKeyboardThenApply) {
    const QPoint main = windowRect(names::kTitleConfig)->topLeft();
    // Game mode, the key page, A on the picture; a click that comes while the
    // new window is still settling goes unanswered, so the steps repeat
    // (they change nothing when they are done already) until the dialog shows.
    const skin::KeyEntries keys = skin::ReadKeyEntries(kBin / "Keyboard.ini");
    std::optional<QRect> switchKey;
    for (int attempt = 0; attempt < 5 && !switchKey; ++attempt) {
        clickControl(main, u"MAIN", u"BUTTON_GAME");
        clickControl(main, u"MAIN", u"BUTTON_ASSIGN");
        click(main + kKeyboardOnKeyPage + keys[kKeyA].rect().center());
        switchKey = windowRect(names::kTitleSwitch, 2'000);
    }
    ASSERT_TRUE(switchKey) << "the switch-key dialog did not open";
    // B on the keyboard, OK.
    xdotool({"key", "b"});
    clickControl(switchKey->topLeft(), u"SWITCH_KEY_DLG", u"BUTTON_OK");
    ASSERT_TRUE(windowGone(names::kTitleSwitch));

    // Profile 1 is current, so the hot key of PROFILE_2 shows: L-CTRL + L-ALT.
    clickOnKeyPage(u"BTN_CHECK_KEY_1");
    clickOnKeyPage(u"BTN_CHECK_KEY_3");
    // PROFILE_3 from the profile list (its second item), then the same combination.
    const int windowsBefore = visibleConfigWindows();
    clickOnKeyPage(u"BTN_MODE");
    ASSERT_TRUE(waitUntil([&] { return visibleConfigWindows() > windowsBefore; })) << "the profile list did not open";
    const QRect mode = entry(u"KEY_ASSIGN_DLG", u"BTN_MODE").translated(main + kKeyPagePlace);
    click(QPoint(mode.left() - 2 + 40, mode.bottom() + 1 - 4 + 2 + 25 + 12));
    clickOnKeyPage(u"BTN_CHECK_KEY_1");
    clickOnKeyPage(u"BTN_CHECK_KEY_3");
    const std::optional<QRect> warning = windowRect(names::kTitleProgress);
    ASSERT_TRUE(warning) << "the conflict warning did not show";
    clickControl(warning->topLeft(), u"LOAD_FINISH_DLG", u"BUTTON_OK");
    ASSERT_TRUE(windowGone(names::kTitleProgress));

    clickControl(main, u"MAIN", u"BUTTON_APPLY");
    ASSERT_TRUE(waitUntil([&] { return test::storedRecord()->groups[0].buttonInfo[kKeyA] == kUsageB; }));
    const auto record = test::storedRecord();
    const GroupBlock& group = record->groups[0];
    EXPECT_EQ(record->keyboardMode, 1);
    EXPECT_EQ(instanceMask(group, 1), 0b101);
    EXPECT_EQ(instanceMask(group, 2), 0b001);

    // The virtual keyboard's key table holds B in A's cell once the download is through.
    const KeyTable table = encodeKeyTable(group, VirtualKeyCodes::fromKeyCodeTable());
    const std::string expected(reinterpret_cast<const char*>(&table), sizeof table);
    EXPECT_TRUE(waitUntil([&] {
        const std::string memory = test::readBytes(memoryFile());
        return memory.size() >= keyTableAddress(0) + sizeof table &&
               memory.compare(keyTableAddress(0), sizeof table, expected) == 0;
    }));
}

}  // namespace
}  // namespace zr
