/*
 * Exercises CKeyAssignDlg, the page that remaps keys and edits each profile's hot-key rows. The
 * fixture shows a main window, the keyboard picture and the page, and points the picture's notify
 * window at the page, so key clicks reach the page. `bind()` repeats the main window's calls in
 * order: it writes the group and mode into the record, then calls Rebind, SetGameMode and
 * setKeyboard. Dialogs opened by a click are worked through `whenModal` handlers registered before
 * the click. The tests check which keys are assignable, remapping through the switch-key dialog,
 * the profile and modifier menus, and refusal of a hot-key combination another profile already
 * uses.
 */
#include "config/pages/key_assign_dlg.hpp"

#include "config/load_finish_dlg.hpp"
#include "config/pages/key_assign_rules.hpp"
#include "config/pages/switch_key_dlg.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/display_name.hpp"
#include "core/key_index.hpp"
#include "support/fake_hook_program.hpp"

#include <gtest/gtest.h>

#include <QTest>

namespace zr::config {
namespace {

// Indices of keys on the picture, next to USB HID usage codes: 0x04 is A and 0x05 is B.
constexpr int kKeyA = 59;
constexpr int kKeyS = 60;
constexpr int kLeftWindows = 92;
constexpr std::uint8_t kUsageA = 0x04;
constexpr std::uint8_t kUsageB = 0x05;

// Modifier numbers as stored in a hot-key entry. The modifier-list test maps its six items to 0,
// 1, 2, 4, 5 and 6, skipping 3.
enum Modifier : std::uint8_t { kLCtrl = 0, kLAlt = 2, kRAlt = 6 };

class KeyAssignDlgTest : public ::testing::Test {
protected:
    // The windows are shown so that clicks and `childAt` reach real geometry, and the page
    // receives the picture's key clicks.
    KeyAssignDlgTest() {
        setDefaults(record);
        main.resize(900, 524);
        main.show();
        keyboard.show();
        page.show();
        keyboard.notifyWindow = &page;
    }

    // As the main window binds the page on its key page.
    void bind(int groupId, bool gameMode) {
        // The edited row starts at the next profile's: group 0 edits row 1, and group 2 wraps to
        // row 0 through `% kGroupCount`.
        record.groupId = static_cast<std::uint8_t>(groupId);
        record.keyboardMode = gameMode ? 1 : 0;
        GroupBlock& group = record.groups[groupId];
        page.Rebind(&record, &group, group.instance, (groupId + 1) % kGroupCount, true);
        page.SetGameMode(gameMode);
        page.setKeyboard(&keyboard);
    }

    GroupBlock& group() { return record.groups[record.groupId]; }
    void click(QWidget& button) { QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5)); }
    // Sends the page the message of a menu choice, with the item id packed into the second half by
    // `makeLong`.
    void choose(int id) { platform::sendMessage(&page, msg::kMenuChoice, 0, msg::makeLong(0, id)); }
    // Resolves a display code to its text through the program's documents, so expected names come
    // from the same table the page uses.
    QString name(int code) const { return skin::DisplayName(program.documents, code); }

    // Clicks the key on the picture; while the switch-key dialog is up,
    // `inDialog` works it. False when no dialog came up.
    bool clickKey(int index, std::function<void(CSwitchKeyDlg&)> inDialog) {
        // The handler is registered before the click, so it runs when the dialog opens modally.
        // The picture posts its click to the page, so the page's posted messages must be delivered
        // before the dialog can open. If no dialog opens, `opened` stays false.
        bool opened = false;
        test::whenModal<CSwitchKeyDlg>([&](CSwitchKeyDlg& dialog) {
            opened = true;
            inDialog(dialog);
        });
        click(keyboard.key(index));
        QCoreApplication::sendPostedEvents(&page, platform::MessageEvent::kType);
        QCoreApplication::processEvents();
        return opened;
    }

    // Works the control; a conflict warning that comes up is noted and dismissed.
    QString warningAfter(const std::function<void()>& act) {
        // An empty result means no warning box came up, which the tests read as no conflict.
        QString said;
        test::whenModal<CLoadFinishDlg>([&](CLoadFinishDlg& box) {
            said = box.text();
            box.accept();
        });
        act();
        QCoreApplication::processEvents();
        return said;
    }

    // Members are built in declaration order: the program first, since the picture and the page
    // take its documents and menus, then `main`, which parents both.
    test::FakeHookProgram program;
    ConfigRecord record{};
    QWidget main;
    CKeyboardDlg keyboard{program.documents, program.menus, &main};
    CKeyAssignDlg page{program.documents, program.menus, program.newKeyNames(), &main};
};

TEST_F(KeyAssignDlgTest, TakingThePictureEnablesOnlyTheAssignableKeysWithTheirLightsOut) {
    // Every key is lit first, to prove that binding puts all the lights out.
    for (int i = 0; i < kKeyCount; ++i) keyboard.key(i).lightLevel = 60;
    bind(0, true);
    struct Case {
        int index;
        bool assignable;
    };
    // Esc, F12, Print Screen, Pause, `, Backspace, Insert, Tab, Delete, End,
    // Caps Lock, Enter, keypad 4, Left Shift, Z, /, Right Shift, Up, Left
    // Ctrl, Left Windows, Left Alt, Space, the key without code, Menu, keypad 0.
    for (const Case c : {Case{0, true}, {12, true}, {13, false}, {15, false}, {16, true}, {30, true}, {31, false},
                         {38, true}, {51, true}, {52, false}, {58, true}, {70, true}, {71, false}, {74, false},
                         {75, true}, {84, true}, {85, false}, {86, false}, {91, false}, {92, true}, {93, false},
                         {94, true}, {96, false}, {97, true}, {102, false}}) {
        // Each key's button must be enabled exactly when `IsAssignableKey` allows that index.
        EXPECT_EQ(keyboard.key(c.index).isEnabled(), c.assignable) << c.index;
        EXPECT_EQ(IsAssignableKey(c.index), c.assignable) << c.index;
    }
    for (int i = 0; i < kKeyCount; ++i) EXPECT_EQ(keyboard.key(i).lightLevel, 0);
}

TEST_F(KeyAssignDlgTest, RemappedKeysShowHighlightedUnderTheirNewNameInGameModeOnly) {
    record.groups[0].buttonInfo[kKeyA] = kUsageB;
    // A stored code equal to the key's own counts as not remapped, so S stays unchecked under its
    // own name.
    record.groups[0].buttonInfo[kKeyS] = defaultKeyCode(kKeyS);  // stored, but its own code
    bind(0, true);
    EXPECT_TRUE(keyboard.key(kKeyA).checked);
    EXPECT_EQ(keyboard.key(kKeyA).toolTip(), QStringLiteral("B"));
    EXPECT_FALSE(keyboard.key(kKeyS).checked);
    EXPECT_EQ(keyboard.key(kKeyS).toolTip(), QStringLiteral("S"));
    EXPECT_EQ(keyboard.key(kLeftWindows).toolTip(), QStringLiteral("Left Ctrl"));

    // Leaving game mode unchecks every key, restores the original names and disables the hot-key
    // controls.
    record.keyboardMode = 0;
    page.SetGameMode(false);
    for (int i = 0; i < kKeyCount; ++i) EXPECT_FALSE(keyboard.key(i).checked) << i;
    EXPECT_EQ(keyboard.key(kKeyA).toolTip(), QStringLiteral("A"));
    EXPECT_FALSE(page.modeButton().isEnabled());
    EXPECT_FALSE(page.checkButton(0).isEnabled());
    EXPECT_FALSE(page.contentButton(2).isEnabled());
}

TEST_F(KeyAssignDlgTest, AKeyIsRemappedByPressingTheNewKeyAndItsOwnKeyStoresZero) {
    bind(1, true);
    // The dialog opens with code 0 for a key that is not remapped. The press the fake hook
    // delivers here ends up stored as usage B.
    ASSERT_TRUE(clickKey(kKeyA, [&](CSwitchKeyDlg& dialog) {
        EXPECT_EQ(dialog.chosenCode(), 0);
        program.pawl->press(0x42, 0x30);
        click(dialog.okButton());
    }));
    EXPECT_EQ(group().buttonInfo[kKeyA], kUsageB);
    EXPECT_TRUE(keyboard.key(kKeyA).checked);

    // The dialog reopens with the stored code, and Cancel keeps that code even after another
    // press.
    ASSERT_TRUE(clickKey(kKeyA, [&](CSwitchKeyDlg& dialog) {
        EXPECT_EQ(dialog.chosenCode(), kUsageB);
        program.pawl->press(0x43, 0x2E);
        click(dialog.cancelButton());
    }));
    EXPECT_EQ(group().buttonInfo[kKeyA], kUsageB);

    // Choosing the key's own code stores 0, so the key goes back to unchecked under its own name.
    ASSERT_TRUE(clickKey(kKeyA, [&](CSwitchKeyDlg& dialog) {
        program.pawl->press(0x41, 0x1E);
        EXPECT_EQ(dialog.chosenCode(), kUsageA);
        click(dialog.okButton());
    }));
    EXPECT_EQ(group().buttonInfo[kKeyA], 0);
    EXPECT_FALSE(keyboard.key(kKeyA).checked);
    EXPECT_EQ(keyboard.key(kKeyA).toolTip(), QStringLiteral("A"));
}

TEST_F(KeyAssignDlgTest, KeyClicksOutsideGameModeDoNothing) {
    bind(0, false);
    // Outside game mode, neither a click message sent directly nor a real click opens the dialog.
    // The handler cancels any dialog that does open, so the test cannot hang.
    platform::sendMessage(&page, msg::kKeyClicked, kKeyA, 0);
    EXPECT_FALSE(clickKey(kKeyA, [](CSwitchKeyDlg& dialog) { dialog.done(CSwitchKeyDlg::kCancel); }));
}

TEST_F(KeyAssignDlgTest, TheProfileListOffersTheOtherTwoProfilesAndOpensOnTheNextOne) {
    bind(0, true);
    // Group 0 edits row 1, and the button shows the display name `kDisplayProfile1` + 1.
    EXPECT_EQ(page.editedRow(), 1);
    EXPECT_EQ(page.modeButton().GetText(), name(kDisplayProfile1 + 1));
    click(page.modeButton());
    // The menu leaves out the current profile and lists the other two by display code, so an
    // item's text is the display name of its id.
    ASSERT_NE(program.menus.menu(), nullptr);
    const auto& items = program.menus.menu()->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 4098u);
    EXPECT_EQ(items[1].id, 4099u);
    EXPECT_EQ(items[1].text, name(4099));

    // The choice closes the menu and moves editing to row 2.
    choose(4099);
    EXPECT_EQ(program.menus.menu(), nullptr);
    EXPECT_EQ(page.editedRow(), 2);
    EXPECT_EQ(page.modeButton().GetText(), name(4099));
    // After every rebinding the row of the profile after the current one shows again.
    bind(2, true);
    EXPECT_EQ(page.editedRow(), 0);
}

// The main window rebinds without force when its selected profile or mode
// button is clicked again: the row goes back to the next profile's, and the
// hot-key area must show that row, the one that edits now go to.
TEST_F(KeyAssignDlgTest, ARebindingThatOnlyResetsTheRowShowsThatRow) {
    // Row 1 has an enabled L-ALT entry, and row 2 has a disabled R-ALT entry, so the two rows show
    // differently.
    GroupBlock& g = record.groups[0];
    g.instance[1][0] = {1, kLAlt};
    g.instance[2][0] = {0, kRAlt};
    bind(0, true);
    // Row 2 is shown, and its first check box is clear because that entry is disabled.
    choose(kDisplayProfile1 + 2);
    ASSERT_EQ(page.modeButton().GetText(), name(kDisplayProfile1 + 2));
    ASSERT_FALSE(page.checkButton(0).checked);

    // Without force, only the row resets. The controls must switch to row 1's enabled L-ALT entry.
    page.Rebind(&record, &g, g.instance, 1, false);
    EXPECT_EQ(page.editedRow(), 1);
    EXPECT_EQ(page.modeButton().GetText(), name(kDisplayProfile1 + 1));
    EXPECT_TRUE(page.checkButton(0).checked);
    EXPECT_EQ(page.contentButton(0).GetText(), QStringLiteral("L-ALT"));

    // Unchecking edits row 1, the row now shown, and leaves row 2 alone.
    click(page.checkButton(0));
    EXPECT_EQ(g.instance[1][0].enabled, 0) << "the edit goes to the row shown";
    EXPECT_EQ(g.instance[2][0].enabled, 0);
}

TEST_F(KeyAssignDlgTest, TheModifierListMapsItsItemsToTheModifierBits) {
    bind(0, true);
    click(page.contentButton(1));
    ASSERT_NE(program.menus.menu(), nullptr);
    const auto& items = program.menus.menu()->items();
    const QStringList texts{"L-CTRL", "L-SHIFT", "L-ALT", "R-CTRL", "R-SHIFT", "R-ALT"};
    ASSERT_EQ(items.size(), 6u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Item ids run consecutively from 20481, in the order of the texts.
        EXPECT_EQ(items[i].id, 20481u + i);
        EXPECT_EQ(items[i].text, texts[static_cast<qsizetype>(i)]);
    }
    // After L-ALT the stored bit skips 3: 20484 (R-CTRL) stores 4 and 20486 (R-ALT) stores 6.
    const std::pair<int, int> idToModifier[] = {{20481, 0}, {20482, 1}, {20483, 2}, {20484, 4}, {20485, 5}, {20486, 6}};
    for (const auto& [id, modifier] : idToModifier) {
        click(page.contentButton(1));
        choose(id);
        EXPECT_EQ(record.groups[0].instance[1][1].modifier, modifier) << id;
        // The button shows the chosen item's text, found as `texts[id − 20481]`.
        EXPECT_EQ(page.contentButton(1).GetText(), texts[id - 20481]);
    }
}

// PROFILE_2 switches with L-CTRL + L-ALT; PROFILE_3 may not take the same.
TEST_F(KeyAssignDlgTest, AHotKeyThatAnotherProfileUsesIsRefusedWithTheWarning) {
    // Row 1 enables L-CTRL and L-ALT. Row 2 enables L-CTRL but leaves L-ALT disabled, so enabling
    // it would copy row 1.
    GroupBlock& g = record.groups[0];
    g.instance[1][0] = {1, kLCtrl};
    g.instance[1][1] = {1, kLAlt};
    g.instance[2][0] = {1, kLCtrl};
    g.instance[2][1] = {0, kLAlt};
    bind(0, true);
    choose(4099);
    ASSERT_EQ(page.editedRow(), 2);
    EXPECT_TRUE(page.checkButton(0).checked);
    EXPECT_FALSE(page.checkButton(1).checked);
    EXPECT_EQ(page.contentButton(1).GetText(), QStringLiteral("L-ALT"));

    const QString warning = program.documents.string(u"WARN_TEXT", u"STR_SAME_INSTANCE");
    ASSERT_FALSE(warning.isEmpty());
    // Enabling the second entry would give row 2 the same combination as row 1. The
    // STR_SAME_INSTANCE warning comes up and the entry stays disabled.
    EXPECT_EQ(warningAfter([&] { click(page.checkButton(1)); }), warning);
    EXPECT_EQ(g.instance[2][1].enabled, 0);
    EXPECT_FALSE(page.checkButton(1).checked);

    // L-CTRL + R-ALT is another combination.
    EXPECT_EQ(warningAfter([&] {
                  click(page.contentButton(1));
                  choose(20486);
                  click(page.checkButton(1));
              }),
              QString());
    EXPECT_EQ(g.instance[2][1].modifier, kRAlt);
    EXPECT_EQ(g.instance[2][1].enabled, 1);
    EXPECT_TRUE(page.checkButton(1).checked);

    // Choosing L-ALT again would repeat PROFILE_2's combination: the row stays as it was.
    EXPECT_EQ(warningAfter([&] {
                  click(page.contentButton(1));
                  choose(20483);
              }),
              warning);
    EXPECT_EQ(g.instance[2][1].modifier, kRAlt);
    EXPECT_EQ(page.contentButton(1).GetText(), QStringLiteral("R-ALT"));

    // Rows without an enabled entry never conflict.
    EXPECT_EQ(warningAfter([&] {
                  click(page.checkButton(0));
                  click(page.checkButton(1));
              }),
              QString());
    // Both of row 2's entries are now off, matching row 0, which was never set. Two empty rows
    // coexist without a warning.
    EXPECT_EQ(instanceMask(g, 2), 0);
    EXPECT_EQ(instanceMask(g, 0), 0);
}

TEST_F(KeyAssignDlgTest, TheOnScreenDisplaySwitchEditsTheRecordHeader) {
    // The switch flips `osdEnabled` in the record even outside game mode.
    record.osdEnabled = 1;
    bind(0, false);
    EXPECT_TRUE(page.osdButton().checked);
    click(page.osdButton());
    EXPECT_EQ(record.osdEnabled, 0);
    click(page.osdButton());
    EXPECT_EQ(record.osdEnabled, 1);
}

}  // namespace
}  // namespace zr::config
