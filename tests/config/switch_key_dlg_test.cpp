/*
 * Exercises CSwitchKeyDlg, a skinned dialog that asks for one key through a keyboard hook and
 * reports the chosen usage code. FakeHookProgram supplies the skin documents, the key names and a
 * FakePawl that records hook calls and injects presses and releases. The dialog installs and
 * enables the hook for its life and listens until a key is released. It then disables the hook and
 * lets Tab, Space and Return work the dialog. The tests also cover Reset's target, how exec()
 * ends, button captions, the capture note and running with no hook library.
 */
#include "config/pages/switch_key_dlg.hpp"

#include "config/skin/button_entry.hpp"
#include "core/key_code_table.hpp"
#include "core/names.hpp"
#include "dialog_skin.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"
#include "support/fake_hook_program.hpp"
#include "support/fake_pawl.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <optional>
#include <vector>

namespace zr::config {
namespace {

constexpr std::uint8_t kUsageA = 0x04;
constexpr std::uint8_t kUsageB = 0x05;
constexpr std::uint8_t kUsageRightCtrl = 0xE4;

class SwitchKeyDlgTest : public ::testing::Test {
protected:
    // The parent is shown at a known place, so the dialog's centring over it can be checked in
    // pixels.
    SwitchKeyDlgTest() {
        parent.setGeometry(40, 30, 900, 600);
        parent.show();
    }

    // Clicks at (10, 10) in the button's own coordinates.
    void click(skin::CBitmapBtn& button) { QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10)); }

    test::FakeHookProgram fixture;
    // Members initialise in declaration order, so fixture is built before this reference to its
    // pawl is taken.
    test::FakePawl& pawl = *fixture.pawl;
    QWidget parent;
};

TEST_F(SwitchKeyDlgTest, SkinsItselfShowsTheCurrentKeyAndHooksTheKeyboardForItsLife) {
    ASSERT_TRUE(pawl.loaded());
    {
        CSwitchKeyDlg dialog(fixture.documents, fixture.keyNames, kUsageA, kUsageA, &parent);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZR440_SWITCH"));
        EXPECT_EQ(dialog.size(), QSize(360, 256));
        EXPECT_FALSE(dialog.mask().isEmpty());
        // Centred on the parent: 40 + (900 - 360) / 2 = 310 and 30 + (600 - 256) / 2 = 202.
        EXPECT_EQ(dialog.pos(), QPoint(40 + (900 - 360) / 2, 30 + (600 - 256) / 2));
        EXPECT_EQ(dialog.keyButton().GetText(), QStringLiteral("A"));
        // Construction installs the hook and then enables it, with the dialog as the hook's
        // window.
        EXPECT_EQ(pawl.calls(), "installhook enablehook(1)");
        EXPECT_EQ(pawl.window(), &dialog);
        EXPECT_TRUE(dialog.hookLibrary().loaded());
        // Clearing here leaves only the destructor's calls for the check after the scope.
        pawl.clearCalls();
    }
    // Leaving the scope disables the hook before removing the keyboard and mouse hooks.
    EXPECT_EQ(pawl.calls(), "enablehook(0) removehook removemousehook");
}

// A held key repeats its press: it is chosen once. Releases and the
// mouse's messages never change the choice.
TEST_F(SwitchKeyDlgTest, PressesChooseTheKeyRepeatsReleasesAndMouseDoNot) {
    CSwitchKeyDlg dialog(fixture.documents, fixture.keyNames, kUsageA, kUsageA, &parent);
    // The press the fake maps to B chooses it at once, and the key button shows its name.
    pawl.press(0x42, 0x30);
    EXPECT_EQ(dialog.chosenCode(), kUsageB);
    EXPECT_EQ(dialog.keyButton().GetText(), QStringLiteral("B"));

    // B was never released, so the dialog is still listening and takes this press as the new
    // choice.
    pawl.press(0xA3, 0x1D, true);
    EXPECT_EQ(dialog.chosenCode(), kUsageRightCtrl);
    EXPECT_EQ(dialog.keyButton().GetText(), QStringLiteral("Right Ctrl"));
    // Every mouse message the hook can carry is fed through key() and ignored.
    for (const std::int64_t mouse : pawl::kMouseMessages) pawl.key(mouse, 0);
    pawl.release(0xA3, 0x1D, true);
    EXPECT_EQ(dialog.chosenCode(), kUsageRightCtrl);

    // Henkan has no virtual key of its own: its scan code names it.
    click(dialog.keyButton());
    // Right Ctrl's release ended listening, so the key button is clicked to listen again before
    // this press.
    pawl.press(0, 0x79);
    EXPECT_EQ(dialog.chosenCode(), usageFromVirtualKey(151));
}

TEST_F(SwitchKeyDlgTest, ResetReturnsToTheDefaultOrWithoutOneToTheOpeningKey) {
    struct Case {
        std::uint8_t current;
        int defaultCode;
        std::uint8_t afterReset;
    };
    // Without a default, Reset returns to the code the dialog opened with. For an opening code of
    // 0, that leaves the key button's text empty.
    for (const Case c : {Case{kUsageB, kUsageA, kUsageA}, Case{kUsageB, CSwitchKeyDlg::kNoDefault, kUsageB},
                         Case{0, CSwitchKeyDlg::kNoDefault, 0}}) {
        CSwitchKeyDlg dialog(fixture.documents, fixture.keyNames, c.current, c.defaultCode, &parent);
        dialog.show();
        // The press of C changes the choice first, so the check shows what Reset itself restores.
        pawl.press(0x43, 0x2E);
        click(dialog.resetButton());
        EXPECT_EQ(dialog.chosenCode(), c.afterReset);
        EXPECT_EQ(dialog.keyButton().GetText().isEmpty(), c.afterReset == 0);
    }
}

TEST_F(SwitchKeyDlgTest, OkEndsWithOneCancelAndCloseFromAnotherProgramWithTwo) {
    const auto runUntil = [&](const std::function<void(CSwitchKeyDlg&)>& act) {
        CSwitchKeyDlg dialog(fixture.documents, fixture.keyNames, kUsageA, kUsageA, &parent);
        // singleShot(0) defers the action until exec() is running its own event loop.
        QTimer::singleShot(0, &dialog, [&] { act(dialog); });
        // Returns exec's result together with the code chosen when it ended.
        return std::pair{dialog.exec(), dialog.chosenCode()};
    };
    EXPECT_EQ(runUntil([&](CSwitchKeyDlg& d) {
                  pawl.press(0x42, 0x30);
                  click(d.okButton());
              }),
              std::pair(1, kUsageB));
    // OK ends exec with 1 and Cancel with 2.
    EXPECT_EQ(runUntil([&](CSwitchKeyDlg& d) { click(d.cancelButton()); }).first, 2);
    EXPECT_EQ(runUntil([&](CSwitchKeyDlg&) {
                  // A kClose posted by window title ends the dialog with 2, as Cancel does.
                  platform::post(names::kTitleSwitch, platform::Message{msg::kClose, 0, 0, 0, {}});
              }).first,
              2);
    // While it listens, Escape and Enter are keys to choose, not ways out;
    // once a key is chosen Escape cancels.
    EXPECT_EQ(runUntil([&](CSwitchKeyDlg& d) {
                  // Escape and Return are taken as keys while listening, so only the OK click ends
                  // the dialog, with 1.
                  QTest::keyClick(&d, Qt::Key_Escape);
                  QTest::keyClick(&d, Qt::Key_Return);
                  click(d.okButton());
              }).first,
              1);
    EXPECT_EQ(runUntil([&](CSwitchKeyDlg& d) {
                  pawl.press(0x42, 0x30);
                  pawl.release(0x42, 0x30);
                  // After B is pressed and released listening is over, so Escape cancels with 2.
                  // The chosen code stays B: cancelling does not undo the choice.
                  QTest::keyClick(&d, Qt::Key_Escape);
              }),
              std::pair(2, kUsageB));
}

// One key, then the keyboard is the dialog's again: Tab goes round the key
// field, OK, Cancel and Reset, and Space on the key field takes the next key.
TEST_F(SwitchKeyDlgTest, ListensForOneKeyThenTheKeyboardWorksTheDialog) {
    CSwitchKeyDlg dialog(fixture.documents, fixture.keyNames, kUsageA, kUsageA, &parent);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // On opening, the key button has the focus and the dialog is listening.
    EXPECT_EQ(QApplication::focusWidget(), &dialog.keyButton());
    EXPECT_TRUE(dialog.listening());
    QTest::keyClick(&dialog.keyButton(), Qt::Key_Tab);  // the hook's key, not the dialog's
    EXPECT_EQ(QApplication::focusWidget(), &dialog.keyButton());

    // A press alone keeps listening. Only the key's release ends it, disables the hook and names
    // Tab on the button.
    pawl.press(0x09, 0x0F);
    EXPECT_TRUE(dialog.listening());
    pawl.clearCalls();
    pawl.release(0x09, 0x0F);
    EXPECT_FALSE(dialog.listening());
    EXPECT_EQ(pawl.calls(), "enablehook(0)");
    EXPECT_EQ(dialog.keyButton().GetText(), QStringLiteral("Tab"));
    pawl.press(0x43, 0x2E);
    // With the hook disabled, a further press changes nothing.
    EXPECT_EQ(dialog.keyButton().GetText(), QStringLiteral("Tab"));

    std::vector<QWidget*> visited;
    // Four Tabs go round all four controls and back to the key button.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    // Reading order: Reset sits left of OK and Cancel.
    EXPECT_EQ(visited, (std::vector<QWidget*>{&dialog.resetButton(), &dialog.okButton(), &dialog.cancelButton(),
                                              &dialog.keyButton()}));

    // Space on the focused key button starts listening again. The release of that Space is
    // ignored, so the next press and release picks C.
    QTest::keyClick(&dialog.keyButton(), Qt::Key_Space);
    EXPECT_TRUE(dialog.listening());
    pawl.release(0x20, 0x39);  // the Space that asked is no answer
    EXPECT_TRUE(dialog.listening());
    pawl.press(0x43, 0x2E);
    pawl.release(0x43, 0x2E);
    EXPECT_EQ(dialog.keyButton().GetText(), QStringLiteral("C"));
    // Backtab from the key button goes to Cancel, and two Tabs from there reach Reset, whose
    // Return resets to the default A.
    QTest::keyClick(&dialog.keyButton(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), &dialog.cancelButton());
    QTest::keyClick(&dialog.cancelButton(), Qt::Key_Tab);
    QTest::keyClick(&dialog.keyButton(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &dialog.resetButton());
    QTest::keyClick(&dialog.resetButton(), Qt::Key_Return);
    EXPECT_EQ(dialog.chosenCode(), kUsageA);
}

// The buttons draw their captions plainly, hovered and pressed as at rest:
// white text on the background of the state, and no glow around it.
TEST_F(SwitchKeyDlgTest, ButtonCaptionsArePlainInEveryState) {
    test::DialogSkin skin;
    // Uses the documents of test::DialogSkin, whose colours kReadyNormal and kSwitchOver the
    // checks below count.
    CSwitchKeyDlg dialog(skin.documents, fixture.keyNames, kUsageA, kUsageA, &parent);
    dialog.show();
    for (skin::CBitmapBtn* button : {&dialog.okButton(), &dialog.cancelButton(), &dialog.resetButton()}) {
        SCOPED_TRACE(button->geometry().x());
        const QImage rest = button->grab().toImage();
        const QImage hovered = test::hoveredFace(*button);
        ASSERT_TRUE(button->hovered());
        // checked draws the pressed face and is cleared after the grab, so the button ends as it
        // began.
        button->checked = true;
        const QImage pressed = button->grab().toImage();
        button->checked = false;
        EXPECT_GT(test::pixelsOf(rest, test::kReadyNormal), 100);
        // Rest shows the kReadyNormal background, while hovered and pressed show kSwitchOver. Each
        // face needs some white caption pixels and no reddish ones.
        for (const QImage* face : {&hovered, &pressed}) EXPECT_GT(test::pixelsOf(*face, test::kSwitchOver), 100);
        for (const QImage* face : {&rest, &hovered, &pressed}) {
            EXPECT_GT(test::whitePixels(*face, face->rect()), 5);
            EXPECT_EQ(test::reddishPixels(*face), 0);
        }
    }
}

// Keys that reach the dialog only while it has the focus are announced
// under the key, with the text of the reason; keys of every window, or the
// focus that the user asked for, need no word.
TEST_F(SwitchKeyDlgTest, SaysWhenKeysArriveOnlyWhileItHasTheFocus) {
    const QRect noteArea = skin::ParseButtonEntry(fixture.documents.button(u"SWITCH_KEY_DLG", u"STR_CAPTURE_NOTE")).rect();
    ASSERT_FALSE(noteArea.isEmpty());
    const auto noteShown = [&](int status) {
        // The capture status is set before each dialog is built, and each case builds a fresh
        // dialog.
        pawl.setCaptureStatus(status);
        CSwitchKeyDlg dialog(fixture.documents, fixture.keyNames, kUsageA, kUsageA, &parent);
        dialog.show();
        // Returns the note text and the count of white pixels the grabbed dialog shows inside the
        // note's skin rectangle.
        return std::pair{dialog.captureNote(), test::whitePixels(dialog.grab().toImage(), noteArea)};
    };
    const struct {
        int status;
        QStringView key;  // of section KEY_CAPTURE, empty for no note
    } cases[] = {
        {pawl::kCaptureEveryWindow, {}},
        {pawl::kCaptureFocusChosen, {}},
        {pawl::kCaptureFocusOnly, u"STR_FOCUS_ONLY"},
        {pawl::kCaptureForcedFailed, u"STR_SOURCE_FAILED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const auto [note, whiteInArea] = noteShown(c.status);
        // No note means empty text and no white pixels in the area. A note is the KEY_CAPTURE
        // string for the status and draws more than 50 white pixels.
        if (c.key.isEmpty()) {
            EXPECT_TRUE(note.isEmpty());
            EXPECT_EQ(whiteInArea, 0);
        } else {
            EXPECT_EQ(note, fixture.documents.string(u"KEY_CAPTURE", c.key));
            EXPECT_FALSE(note.isEmpty());
            EXPECT_GT(whiteInArea, 50);
        }
    }
}

TEST(SwitchKeyDlgWithoutHook, KeysNeverArriveButTheButtonsWork) {
    test::FakeHookProgram fixture;
    // Resetting the fake pawl leaves no hook library, so the dialog loads nothing and its hook
    // function pointers stay null.
    fixture.pawl.reset();
    // Built with no parent and with B as the default, which Reset should land on.
    CSwitchKeyDlg dialog(fixture.documents, fixture.keyNames, kUsageA, kUsageB);
    EXPECT_FALSE(dialog.hookLibrary().loaded());
    EXPECT_EQ(dialog.hookLibrary().installhook, nullptr);
    EXPECT_EQ(dialog.hookLibrary().enablehook, nullptr);
    dialog.show();
    QTest::mouseClick(&dialog.resetButton(), Qt::LeftButton, {}, QPoint(10, 10));
    // Reset still works without a hook and moves the choice from A to the default B.
    EXPECT_EQ(dialog.chosenCode(), kUsageB);
}

}  // namespace
}  // namespace zr::config
