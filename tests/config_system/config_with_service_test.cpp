// The configuration program's main window in this process, with the real
// device service and the virtual keyboard started in throwaway folders.
#include "config/config_dlg.hpp"
#include "core/bytes.hpp"
#include "core/config_files.hpp"
#include "hid/device/bus_client.hpp"
#include "hid/key_table.hpp"
#include "hid/memory_map.hpp"
#include "hid/settings_block.hpp"
#include "platform/instance_lock.hpp"
#include "support/config_harness.hpp"
#include "support/process.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace zr::config {
namespace {

// Folder of the built programs, set at build time by ZR_BIN_DIR; Hid, zr440-vkbd and Config are
// all started from it.
const std::filesystem::path kBin(ZR_BIN_DIR);

// Polls the condition while QTest keeps processing events, so the window's queued signals and the
// service's replies are handled during the wait; false once timeoutMs, 30 seconds by default, has
// passed.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30'000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

class ConfigWithService : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return harness.environment.folder() / name; }

    // Order matters: the virtual keyboard starts only after the service's bus socket exists, and
    // the helper finishes once the settings file reports the device as plugged, value 1.
    void startServiceAndKeyboard() {
        hid = std::make_unique<test::Process>(kBin / "Hid", std::vector<std::string>{});
        ASSERT_TRUE(waitUntil([] { return std::filesystem::exists(*hid::busSocketPath()); }));
        keyboard = std::make_unique<test::Process>(
            kBin / "zr440-vkbd", std::vector<std::string>{"--memory", file("memory.bin").string()}, true);
        ASSERT_TRUE(waitUntil([] { return readDevicePlug(platform::settingsFile()) == 1; }));
    }

    // The virtual keyboard's memory image, read whole from memory.bin in the harness's folder.
    std::string memory() const { return test::readBytes(file("memory.bin")); }

    test::ConfigHarness harness;
    // Held here, so that the service starts neither the tray program nor the
    // on-screen display: they would outlive the test.
    test::TitledRecorder lantern{names::kTitleLantern};
    test::TitledRecorder display{names::kTitleOsd};
    std::unique_ptr<test::Process> hid;
    std::unique_ptr<test::Process> keyboard;
};

// Profile 2, Game mode and a lighting effect chosen in the window must reach the settings file and
// the keyboard's memory, and the keyboard's own profile key must move the window's profile with
// it.
TEST_F(ConfigWithService, AppliedSettingsLandOnTheKeyboardAndItsProfileKeyMovesTheWindow) {
    startServiceAndKeyboard();
    ASSERT_TRUE(harness.start());
    CConfigDlg& window = *harness.window;

    harness.click(MainButton::Profile2);
    harness.click(MainButton::Game);
    harness.showPage(3);
    // The demo page's mode button opens a menu, and its row 3 sets effect mode 3 on groups[1], the
    // profile chosen above.
    QTest::mouseClick(&window.demoPage().modeButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(window.menus().menu(), nullptr);
    QTest::mouseClick(window.menus().menu()->rowButton(3), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return window.workingCopy().groups[1].light.effectMode == 3; }));
    ASSERT_TRUE(window.keyboard().animating());

    {
        // The answerer counts the boxes shown while it lives, so the scope limits the count to
        // Apply.
        test::BoxAnswerer boxes;
        harness.click(MainButton::Apply);
        EXPECT_EQ(boxes.progressBoxes, 1) << "the progress box showed until the service closed it";
    }
    // After Apply, the settings file, the saved copy and the working copy all hold the same
    // record.
    EXPECT_TRUE(importConfiguration(platform::settingsFile()) == window.workingCopy());
    EXPECT_TRUE(window.savedCopy() == window.workingCopy());

    // The keyboard's profile key, sent as a command: groupId 2 is the third profile, counted from
    // zero, and both copies and both buttons follow it.
    keyboard->write("profile 3\n");
    ASSERT_TRUE(waitUntil([&] { return window.workingCopy().groupId == 2; }));
    EXPECT_EQ(window.savedCopy().groupId, 2);
    EXPECT_TRUE(window.button(MainButton::Profile3).checked);
    EXPECT_FALSE(window.button(MainButton::Profile2).checked);

    // Load from Keyboard brings the keyboard's configuration back over unsaved edits.
    auto applied = std::make_unique<ConfigRecord>(window.workingCopy());
    // Reset makes unsaved edits; Load then asks one confirmation and shows one finished box, and
    // the working copy is the applied record again.
    harness.click(MainButton::Reset);
    {
        test::BoxAnswerer boxes;
        harness.click(MainButton::Load);
        EXPECT_EQ(boxes.confirmations, 1);
        EXPECT_EQ(boxes.messages.size(), 1u) << "the finished box was shown";
    }
    EXPECT_TRUE(window.workingCopy() == *applied);
    EXPECT_TRUE(window.button(MainButton::Game).checked);

    // On quit the virtual keyboard leaves its memory in the file and exits with 0; the image must
    // be exactly kMemorySize bytes long.
    keyboard->write("quit\n");
    EXPECT_EQ(keyboard->wait(), 0);
    const std::string image = memory();
    ASSERT_EQ(image.size(), kMemorySize);
    SettingsBlock settings;
    // Copied out rather than cast, so the block is read from any offset in the string.
    std::memcpy(&settings, image.data() + kSettingsFirst, sizeof settings);
    EXPECT_EQ(settings.keyboardMode, 1);
    EXPECT_EQ(settings.groupId, 2) << "the profile key's choice";
    // The second profile's key table, encoded as the service does, must sit at its address; its
    // effect is the 3 chosen from the menu.
    const KeyTable table = encodeKeyTable(window.workingCopy().groups[1], VirtualKeyCodes::fromKeyCodeTable());
    EXPECT_EQ(image.substr(keyTableAddress(1), sizeof table),
              std::string(reinterpret_cast<const char*>(&table), sizeof table));
    EXPECT_EQ(table.light.effect, 3);
}

// The program itself: one instance at a time, closed by another program's WM_CLOSE.
TEST_F(ConfigWithService, TheProgramRunsOnceAndEndsWhenClosed) {
    // A window with the program's title shows the first instance is up.
    test::Process first(kBin / "Config", {});
    ASSERT_TRUE(waitUntil([] { return platform::titlePresent(names::kTitleConfig); }));

    // A second start ends at once with 0 while the first one's window stays.
    test::Process second(kBin / "Config", {});
    EXPECT_EQ(second.wait(), 0);
    EXPECT_TRUE(platform::titlePresent(names::kTitleConfig));

    // The close message posted to the titled window ends the first instance with 0; nothing was
    // sent to the tray program's title.
    ASSERT_TRUE(platform::post(names::kTitleConfig, msg::kClose));
    EXPECT_EQ(first.wait(), 0);
    EXPECT_TRUE(lantern.received.empty());
}

}  // namespace
}  // namespace zr::config
