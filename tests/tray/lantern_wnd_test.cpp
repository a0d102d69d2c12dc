/*
 * Tests the tray window that starts the configuration program, restores it, closes it, and offers
 * the automatic-profile switch and dialog. The fixture points the window at a temporary program
 * folder whose Config is a shell script. That script appends a line to a started file, so each
 * launch can be counted by reading the file. Texts come from a Strings.xml copied in by
 * withStringTable, and some tests run without one. Tray clicks and messages from other programs
 * are simulated with platform::sendMessage and platform::post. A running Config is imitated by a
 * RecordingWindow that carries the configuration title and logs what it receives.
 */
#include "tray/lantern_wnd.hpp"

#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "support/recording_window.hpp"
#include "support/temp_folder.hpp"
#include "support/wait_until.hpp"
#include "tray/auto_profile_dlg.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include <filesystem>

namespace zr::tray {
namespace {

namespace fs = std::filesystem;

// A program folder whose "Config" only notes each start in "started".
class LanternTest : public ::testing::Test {
protected:
    test::TempEnvironment environment;
    test::TempFolder programFolder;
    bool ended = false;

    void SetUp() override {
        test::writeBytes(programFolder / "Config", "#!/bin/sh\necho started >> \"$(dirname \"$0\")/started\"\n");
        // owner_all includes the execute bit; without it the script could not be started.
        fs::permissions(programFolder / "Config", fs::perms::owner_all);
    }
    void withStringTable() { fs::copy_file(fs::path(ZR_BIN_DIR) / "Strings.xml", programFolder / "Strings.xml"); }
    std::unique_ptr<CLanternWnd> start() {
        // The callback records that the window has ended, for the tests that exit or close it.
        return std::make_unique<CLanternWnd>(programFolder.path(), [this] { ended = true; });
    }
    // The launch runs in another process, so tests poll this file with waitUntil instead of
    // reading it once.
    std::string starts() const { return test::readBytes(programFolder / "started"); }
};

QStringList menuTexts(QMenu& menu) {
    QStringList texts;
    // Separators appear as --, so a whole menu compares as one list.
    for (const QAction* action : menu.actions()) texts << (action->isSeparator() ? "--" : action->text());
    return texts;
}

TEST_F(LanternTest, ShowsTheStringTablesTextsWithLaunchAsTheDefault) {
    withStringTable();
    const auto lantern = start();
    EXPECT_TRUE(lantern->titleHeld());
    EXPECT_EQ(lantern->windowTitle(), "ZR440 Lantern");
    EXPECT_TRUE(lantern->isHidden());
    EXPECT_EQ(lantern->trayIcon().toolTip(), "ZR440 Gaming Keyboard");
    EXPECT_EQ(menuTexts(lantern->menu()), (QStringList{"Open ZR440 Settings", "--", "Switch profiles automatically", "Automatic profiles…", "--", "Exit"}));
    // The first row, which opens the settings, is the menu's default action.
    EXPECT_EQ(lantern->menu().defaultAction(), lantern->menu().actions().front());
    EXPECT_FALSE(lantern->trayIcon().icon().isNull());
}

TEST_F(LanternTest, WithoutAStringTableTheTextsAreEmptyAndTheMenuStillWorks) {
    const auto lantern = start();
    EXPECT_TRUE(lantern->trayIcon().toolTip().isEmpty());
    // The six rows keep their places with empty texts, and the first still launches Config.
    EXPECT_EQ(menuTexts(lantern->menu()), (QStringList{"", "--", "", "", "--", ""}));
    lantern->menu().actions().front()->trigger();
    EXPECT_TRUE(test::waitUntil([&] { return starts() == "started\n"; }));
}

TEST_F(LanternTest, DoubleClickAndLaunchStartConfigFromTheProgramFolderWhenItIsNotRunning) {
    const auto lantern = start();
    // A left double click on the tray id starts Config when no window with the configuration title
    // exists.
    platform::sendMessage(lantern.get(), msg::kTrayNotify, CLanternWnd::kTrayIconId, kLeftButtonDoubleClick);
    ASSERT_TRUE(test::waitUntil([&] { return starts() == "started\n"; }));
    lantern->OnCommand(CLanternWnd::kCommandLaunch);
    EXPECT_TRUE(test::waitUntil([&] { return starts() == "started\nstarted\n"; }));
    // A single click or the menu's own button start nothing.
    platform::sendMessage(lantern.get(), msg::kTrayNotify, CLanternWnd::kTrayIconId, kLeftButtonDown);
    platform::sendMessage(lantern.get(), msg::kTrayNotify, CLanternWnd::kTrayIconId, kRightButtonDown);
    EXPECT_EQ(starts(), "started\nstarted\n");
}

TEST_F(LanternTest, DoubleClickRestoresARunningMinimisedConfigAndStartsNoSecondOne) {
    test::RecordingWindow config;
    // Giving this window the configuration title makes it the running Config that the tray looks
    // for.
    const platform::WindowTitle title(config, names::kTitleConfig);
    config.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return config.isMinimized(); }, 2000));
    const auto lantern = start();
    platform::sendMessage(lantern.get(), msg::kTrayNotify, CLanternWnd::kTrayIconId, kLeftButtonDoubleClick);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !config.isMinimized() && config.isVisible(); }, 2000));
    // The window is restored without being sent any message. No script runs, so no started file
    // appears.
    EXPECT_TRUE(config.received.empty());
    EXPECT_FALSE(fs::exists(programFolder / "started"));
}

TEST_F(LanternTest, ExitClosesConfigThenTheTrayAndRemovesTheIcon) {
    test::RecordingWindow config;
    const platform::WindowTitle title(config, names::kTitleConfig);
    const auto lantern = start();
    lantern->menu().actions().back()->trigger();
    // The icon is hidden at once. The close message to Config and the ended callback come later,
    // hence the wait.
    EXPECT_FALSE(lantern->trayIcon().isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended && !config.received.empty(); }, 2000));
    ASSERT_EQ(config.received.size(), 1u);
    // Config receives exactly one message, and it is kClose.
    EXPECT_EQ(config.received[0].message, msg::kClose);
}

TEST_F(LanternTest, TheAutomaticSwitchItemAndTheSettingsFileFollowEachOther) {
    withStringTable();
    const auto lantern = start();
    QAction* item = lantern->menu().actions().at(2);
    ASSERT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked()) << "off until the user turns it on";
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    // Triggering the item writes enabled into the shared settings file.
    EXPECT_TRUE(readAutoProfileRules(platform::settingsFile()).enabled);

    // Another program (zr440ctl auto off) turns it off: the check mark follows.
    ASSERT_TRUE(updateAutoProfileRules(platform::settingsFile(), [](AutoProfileRules& rules) { rules.enabled = false; }));
    // The window notices the file change on its own, and up to five seconds are allowed for that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item->isChecked(); }, 5000));
    // following() reports false once the rules are turned off in the file.
    EXPECT_FALSE(lantern->autoProfiles().following());
}

// What a screen reader or switch access meets in the menu: the product as its
// name, each row by its text as a menu item, the check mark of the automatic
// switch, and Press doing what a click does.
TEST_F(LanternTest, AScreenReaderReadsTheMenuRowsByTheirTextsAndPressesThem) {
    withStringTable();
    const auto lantern = start();
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(&lantern->menu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    // The menu's accessible name is the same text as the tray tooltip.
    EXPECT_EQ(menu->text(QAccessible::Name), "ZR440 Gaming Keyboard");
    const struct {
        QAccessible::Role role;
        QString name;
    } rows[] = {
        {QAccessible::MenuItem, "Open ZR440 Settings"},
        {QAccessible::Separator, ""},
        {QAccessible::MenuItem, "Switch profiles automatically"},
        {QAccessible::MenuItem, "Automatic profiles…"},
        {QAccessible::Separator, ""},
        {QAccessible::MenuItem, "Exit"},
    };
    ASSERT_EQ(menu->childCount(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < menu->childCount(); ++i) {
        EXPECT_EQ(menu->child(i)->role(), rows[i].role) << i;
        EXPECT_EQ(menu->child(i)->text(QAccessible::Name), rows[i].name) << i;
    }

    QAccessibleInterface* autoSwitch = menu->child(2);
    EXPECT_TRUE(autoSwitch->state().checkable);
    EXPECT_FALSE(autoSwitch->state().checked);
    // Press on the switch row toggles it and writes the file, just as a click does.
    autoSwitch->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(autoSwitch->state().checked);
    EXPECT_TRUE(readAutoProfileRules(platform::settingsFile()).enabled);

    menu->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Press on the first row launches Config, just as a click does.
    EXPECT_TRUE(test::waitUntil([&] { return starts() == "started\n"; }));
}

TEST_F(LanternTest, TheOpenRulesDialogShowsRulesThatAnotherProgramChanges) {
    // ZR_BIN_DIR serves as the program folder here instead of the fixture's folder, and the ended
    // callback does nothing.
    CLanternWnd lantern(ZR_BIN_DIR, [] {});
    // Row 3 opens the rules dialog, which the window then returns through autoProfileDialog.
    lantern.menu().actions().at(3)->trigger();
    CAutoProfileDlg* dialog = lantern.autoProfileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ruleList().count(), 0);

    // zr440ctl auto add, while the dialog is open.
    ASSERT_TRUE(updateAutoProfileRules(platform::settingsFile(), [](AutoProfileRules& rules) { rules.set("racer", 1); }));
    // The open dialog picks up the file change within five seconds, without being reopened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->ruleList().count() == 1; }, 5000));
    EXPECT_EQ(dialog->ruleList().application(0), "racer");
    dialog->close();
}

TEST_F(LanternTest, ClosePostedByAnotherProgramEndsIt) {
    const auto lantern = start();
    // post addresses the window by its title, as another program would.
    ASSERT_TRUE(platform::post(names::kTitleLantern, msg::kClose));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 2000));
    EXPECT_FALSE(lantern->trayIcon().isVisible());
}

TEST(TrayActivation, OneActivateOfAStatusNotifierHostIsTheDoubleClickOfAnXEmbedTray) {
    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        TrayKind tray;
        std::int64_t mouse;
    };
    // On an XEmbed tray, each reason maps to its own mouse message. On a StatusNotifier host, a
    // single Trigger counts as the double click. A middle click maps to 0 on both.
    const Case cases[] = {
        {QSystemTrayIcon::Trigger, TrayKind::XEmbed, kLeftButtonDown},
        {QSystemTrayIcon::DoubleClick, TrayKind::XEmbed, kLeftButtonDoubleClick},
        {QSystemTrayIcon::Context, TrayKind::XEmbed, kRightButtonDown},
        {QSystemTrayIcon::MiddleClick, TrayKind::XEmbed, 0},
        {QSystemTrayIcon::Trigger, TrayKind::StatusNotifier, kLeftButtonDoubleClick},
        {QSystemTrayIcon::Context, TrayKind::StatusNotifier, kRightButtonDown},
        {QSystemTrayIcon::MiddleClick, TrayKind::StatusNotifier, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mouseMessageOf(c.reason, c.tray), c.mouse) << c.reason << " on " << static_cast<int>(c.tray);
}

}  // namespace
}  // namespace zr::tray
