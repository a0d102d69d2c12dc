/*
 * Exercises the macro editor on one macro slot, with a fake hook library placed in a temporary
 * program folder, a hand-driven clock and a key chooser that records how it was called. Keystrokes
 * reach the dialog through the hook only while it is recording, and the clock time that passes
 * between them becomes each line's delay. Line double clicks arrive as messages carrying the line
 * and the column, where column 0 changes the key and column 1 opens the delay popup. Name edits
 * and delay commits are posted, so a test delivers posted messages before it checks the slot.
 */
#include "config/pages/macro_edit_dlg.hpp"

#include "config/pages/macro_slot_text.hpp"
#include "config/skin/button_entry.hpp"
#include "config/skin/control_messages.hpp"
#include "pawl/pawl.h"
#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "support/fake_pawl.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>

namespace zr::config {
namespace {

// The editor reads time from this clock. Tests advance it by hand, so the gaps between strokes are
// exact and become the recorded delays.
class HandClock final : public TickClock {
public:
    std::uint32_t now() override { return time; }
    std::uint32_t time = 5000;
};

// Hook keystrokes as passed to the hook's key call: kA, kB and kC are recorded as keys 0x04, 0x05
// and 0x06 and shown as K04, K05 and K06. kPause ends a recording without becoming a line. kPress
// and kRelease are the second argument.
constexpr std::int64_t kA = 0x1E0041;
constexpr std::int64_t kB = 0x300042;
constexpr std::int64_t kC = 0x2E0043;
constexpr std::int64_t kShift = 0x2A00A0;
constexpr std::int64_t kSpace = 0x390020;
constexpr std::int64_t kPause = 0x450013;
constexpr std::int64_t kPress = 0;
constexpr std::int64_t kRelease = 128;

// Names keys by their usage code, so lines read the same on every layout.
QString usageName(const MacroEvent& event) { return QStringLiteral("K%1").arg(event.key, 2, 16, QChar(u'0')); }

// The build's skin and icons, seen from a program folder of the test's own,
// into which a test may put a hook library.
skin::SkinDocuments programFolderWithSkin(const std::filesystem::path& folder) {
    // Links the build's skins and res folders into the temporary folder, so the skin loads as
    // usual while the program folder, where the hook library is looked for, stays the test's own.
    for (const char* shared : {"skins", "res"})
        std::filesystem::create_directory_symlink(std::filesystem::path(ZR_BIN_DIR) / shared, folder / shared);
    skin::SkinDocuments documents = skin::LoadSkinDocuments(ZR_BIN_DIR);
    documents.programFolder = folder;
    return documents;
}

class MacroEditTest : public ::testing::Test {
protected:
    // The slot is zeroed byte for byte, so the reset test can compare it against an all-zero slot
    // with memcmp; only its function is set, to a macro.
    MacroEditTest() : slot(std::make_unique<MacroSlot>()) {
        std::memset(slot.get(), 0, sizeof(MacroSlot));
        slot->function = kFunctionMacro;
    }
    // The dialog is destroyed first, while the hook, clock and documents it refers to still exist.
    ~MacroEditTest() override { dialog.reset(); }

    CMacroEditDlg& open() {
        // The new dialog is built before any earlier one is destroyed by the assignment.
        dialog = std::make_unique<CMacroEditDlg>(*slot, context);
        dialog->show();
        return *dialog;
    }

    void click(QWidget& control) { QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(3, 3)); }
    void click(QStringView key) { click(dialog->control(key)); }
    // A keystroke through the hook library: it arrives only while recording.
    void stroke(std::int64_t w, std::int64_t l, std::uint32_t after = 0) {
        // The clock moves before the keystroke arrives, so `after` counts toward the delay of the
        // line recorded before it.
        clock.time += after;
        hook.key(w, l);
    }
    // Starts a recording, sends each stroke 100 ms after the previous one, then stops.
    void record(std::initializer_list<std::pair<std::int64_t, std::int64_t>> strokes) {
        click(u"BUTTON_RECORD");
        for (const auto& [w, l] : strokes) stroke(w, l, 100);
        click(u"BUTTON_RECORD");
    }
    // Delivers the posted platform messages of every receiver, which applies name edits and delay
    // commits.
    void deliver() { QCoreApplication::sendPostedEvents(nullptr, platform::MessageEvent::kType); }
    // A press of A (500 ms) and its release (`releaseDelay` units), then a
    // double click on the first line's delay.
    CMacroDelayEdit& openDelayOfFirstLine(std::uint16_t releaseDelay) {
        slot->events[0] = {0, 0x04, 50};
        slot->events[1] = {1, 0x04, releaseDelay};
        open();
        QApplication::setActiveWindow(dialog.get());
        platform::sendMessage(dialog.get(), msg::kMacroLineDoubleClick, 0, 1);
        return dialog->delayPopup();
    }

    QStringList lines() const {
        QStringList texts;
        // Line texts pad their columns with spaces, as the exact text checked below shows, so they
        // are trimmed for comparison.
        for (int i = 0; i < dialog->list().count(); ++i) texts << dialog->list().item(i)->text().trimmed();
        return texts;
    }

    test::TempEnvironment environment;
    test::TempFolder folder;
    skin::SkinDocuments documents = programFolderWithSkin(folder.path());
    test::FakePawl hook{folder.path()};
    HandClock clock;
    std::optional<std::uint8_t> chosenKey;
    int chooserRuns = 0;
    std::uint8_t chooserGot = 0;
    // The chooser counts its runs, keeps the key it was offered and answers with chosenKey; an
    // empty answer means the choice was cancelled.
    MacroEditorContext context{documents, usageName, clock, [this](std::uint8_t current, QWidget*) {
                                   ++chooserRuns;
                                   chooserGot = current;
                                   return chosenKey;
                               }};
    std::unique_ptr<MacroSlot> slot;
    std::unique_ptr<CMacroEditDlg> dialog;
};

TEST_F(MacroEditTest, OpensOnTheSlotWithItsNameModeAndEvents) {
    SetMacroSlotName(*slot, QStringLiteral("Combo"));
    // Repeat mode 2 shows as click-to-run.
    slot->repeatMode = 2;
    slot->events[0] = {0, 0x04, 50};
    slot->events[1] = {1, 0x04, 0};
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZR440_MACRO"));
    EXPECT_TRUE(platform::titlePresent(names::kTitleMacro));
    EXPECT_EQ(dialog->control(u"BUTTON_NAME").GetText(), QStringLiteral("Combo"));
    EXPECT_FALSE(dialog->control(u"BUTTON_CHECK_ONE_TIME").checked);
    EXPECT_TRUE(dialog->control(u"BUTTON_CHECK_CLICK_RUN").checked);
    EXPECT_TRUE(dialog->control(u"BUTTON_CHECK_TIME").checked);
    EXPECT_EQ(dialog->control(u"BUTTON_RECORD").GetText(), QStringLiteral("Record"));
    ASSERT_EQ(dialog->list().count(), 2);
    // Key 0x04 is shown as K04 and the delay 50 as 500.
    EXPECT_EQ(dialog->list().item(0)->text(), QStringLiteral("K04           ,500   "));
    EXPECT_EQ(dialog->list().GetItemData(0), 131);
    EXPECT_EQ(dialog->list().GetItemData(1), 132);
    EXPECT_EQ(dialog->list().objectName(), QStringLiteral("LIST_MACRO"));

    // Choosing press-to-run stores mode 1 and unchecks click-to-run.
    click(u"BUTTON_CHECK_PRESS_RUN");
    EXPECT_EQ(slot->repeatMode, 1);
    EXPECT_TRUE(dialog->control(u"BUTTON_CHECK_PRESS_RUN").checked);
    EXPECT_FALSE(dialog->control(u"BUTTON_CHECK_CLICK_RUN").checked);
}

TEST_F(MacroEditTest, AnUnnamedMacroShowsTheNameButtonsOwnText) {
    open();
    EXPECT_EQ(dialog->control(u"BUTTON_NAME").GetText(), QStringLiteral("Unnamed"));
}

TEST_F(MacroEditTest, RecordingClearsTheListAndRecordsEachKeystrokeOnce) {
    slot->events[0] = {0, 0x07, 0};
    open();
    click(u"BUTTON_RECORD");
    EXPECT_TRUE(dialog->recording());
    EXPECT_EQ(dialog->control(u"BUTTON_RECORD").GetText(), QStringLiteral("Stop"));
    EXPECT_EQ(dialog->list().count(), 0);
    // The repeated press while A is held adds no line. The release comes 30 + 472 = 502 ms after
    // the first press, shown as 510, so the press's delay is rounded up to a ten. The last line
    // has delay 0.
    stroke(kA, kPress);
    stroke(kA, kPress, 30);  // held
    stroke(kA, kRelease, 472);
    click(u"BUTTON_RECORD");
    EXPECT_FALSE(dialog->recording());
    EXPECT_EQ(lines(), (QStringList{"K04           ,510", "K04           ,0"}));
    EXPECT_EQ(dialog->list().GetCurSel(), 1);
    // Neither a hook keystroke after the stop nor a keystroke message still queued from before it
    // adds a line.
    stroke(kB, kPress);  // after the stop
    platform::sendMessage(dialog.get(), pawl::kKeystroke, kB, kPress);  // one still queued at the stop
    EXPECT_EQ(dialog->list().count(), 2);
}

TEST_F(MacroEditTest, TheHookRunsFromTheStartOfARecordingToItsStopAndGoesWithTheDialog) {
    ASSERT_TRUE(hook.loaded());
    open();
    EXPECT_TRUE(dialog->hookLibrary().loaded());
    EXPECT_EQ(hook.calls(), "");
    click(u"BUTTON_RECORD");
    // Recording installs and enables the hook, with the dialog as the window it reports to.
    EXPECT_EQ(hook.calls(), "installhook enablehook(1)");
    EXPECT_EQ(hook.window(), dialog.get());
    click(u"BUTTON_RECORD");
    // Stopping disables and removes the hook.
    EXPECT_EQ(hook.calls(), "installhook enablehook(1) enablehook(0) removehook");
    hook.clearCalls();
    click(u"BUTTON_RECORD");
    // Destroying the dialog mid-recording disables and removes the hook and also removes the mouse
    // hook.
    dialog.reset();
    EXPECT_EQ(hook.calls(), "installhook enablehook(1) enablehook(0) removehook removemousehook");
}

// From the start of a recording on, keys that reach the editor only while
// it has the focus are announced below the list.
TEST_F(MacroEditTest, SaysWhenRecordedKeysArriveOnlyWhileItHasTheFocus) {
    // The note's area comes from the skin. whiteInNote counts the pixels there brighter than gray
    // 200, which tells drawn text from bare background.
    const QRect noteArea = skin::ParseButtonEntry(documents.button(u"MACRO_EDIT_DLG", u"STR_CAPTURE_NOTE")).rect();
    ASSERT_FALSE(noteArea.isEmpty());
    const auto whiteInNote = [&] {
        const QImage shown = dialog->grab().toImage();
        int white = 0;
        for (int y = noteArea.top(); y <= noteArea.bottom(); ++y)
            for (int x = noteArea.left(); x <= noteArea.right(); ++x) white += qGray(shown.pixel(x, y)) > 200;
        return white;
    };

    // With focus-only capture there is no note until recording starts; the note then stays after
    // the stop.
    hook.setCaptureStatus(pawl::kCaptureFocusOnly);
    open();
    EXPECT_EQ(whiteInNote(), 0);
    click(u"BUTTON_RECORD");
    EXPECT_EQ(dialog->captureNote(), documents.string(u"KEY_CAPTURE", u"STR_FOCUS_ONLY"));
    EXPECT_FALSE(dialog->captureNote().isEmpty());
    EXPECT_GT(whiteInNote(), 50);
    click(u"BUTTON_RECORD");
    EXPECT_GT(whiteInNote(), 50);

    // With capture from every window, no note is set or drawn.
    hook.setCaptureStatus(pawl::kCaptureEveryWindow);
    open();
    click(u"BUTTON_RECORD");
    EXPECT_TRUE(dialog->captureNote().isEmpty());
    EXPECT_EQ(whiteInNote(), 0);
}

TEST_F(MacroEditTest, WithoutTheHookLibraryTheEditorStillWorks) {
    test::TempFolder withoutHook;
    // This folder holds no hook library, so recording yields no lines while the other controls
    // still work.
    documents = programFolderWithSkin(withoutHook.path());
    open();
    EXPECT_FALSE(dialog->hookLibrary().loaded());
    record({{kA, kPress}, {kA, kRelease}});
    EXPECT_EQ(dialog->list().count(), 0);
    click(u"BUTTON_CHECK_PRESS_RUN");
    EXPECT_EQ(slot->repeatMode, 1);
}

TEST_F(MacroEditTest, TheNameIsEditedInPlaceUpToEightCharacters) {
    open();
    click(u"BUTTON_NAME");
    CRename* editor = dialog->nameEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->editField(), nullptr);
    EXPECT_EQ(editor->editField()->text(), QStringLiteral("Unnamed"));
    EXPECT_EQ(editor->editField()->selectedText(), QStringLiteral("Unnamed"));
    // The whole name is selected, so typing replaces it, and the eight-character limit cuts
    // "Greetings!" to "Greeting".
    QTest::keyClicks(editor->editField(), QStringLiteral("Greetings!"));
    QTest::keyClick(editor->editField(), Qt::Key_Return);
    deliver();
    EXPECT_EQ(MacroSlotName(*slot), QStringLiteral("Greeting"));
    EXPECT_EQ(dialog->control(u"BUTTON_NAME").GetText(), QStringLiteral("Greeting"));
    EXPECT_EQ(dialog->nameEditor(), nullptr);

    click(u"BUTTON_NAME");
    QTest::keyClicks(dialog->nameEditor()->editField(), QStringLiteral("Other"));
    // Escape closes the editor and keeps the stored name.
    QTest::keyClick(dialog->nameEditor()->editField(), Qt::Key_Escape);
    deliver();
    EXPECT_EQ(MacroSlotName(*slot), QStringLiteral("Greeting"));
    EXPECT_EQ(dialog->nameEditor(), nullptr);
}

// A name written longer elsewhere survives the editor: the limit holds what
// is typed, not what is already there.
TEST_F(MacroEditTest, ALongerStoredNameIsKeptUnlessItIsEdited) {
    SetMacroSlotName(*slot, QStringLiteral("DoubleJumpCombo"));
    open();
    click(u"BUTTON_NAME");
    EXPECT_EQ(dialog->nameEditor()->editField()->text(), QStringLiteral("DoubleJumpCombo"));
    // Enter without an edit keeps the 15-character name; an added X is refused by the limit, so
    // the name does not change.
    QTest::keyClick(dialog->nameEditor()->editField(), Qt::Key_Return);
    deliver();
    EXPECT_EQ(MacroSlotName(*slot), QStringLiteral("DoubleJumpCombo"));

    click(u"BUTTON_NAME");
    QTest::keyClick(dialog->nameEditor()->editField(), Qt::Key_End);
    QTest::keyClicks(dialog->nameEditor()->editField(), QStringLiteral("X"));
    QTest::keyClick(dialog->nameEditor()->editField(), Qt::Key_Return);
    deliver();
    EXPECT_EQ(MacroSlotName(*slot), QStringLiteral("DoubleJumpCombo")) << "it does not grow";
}

TEST_F(MacroEditTest, WithoutRecordedPausesEveryPauseIsTenMilliseconds) {
    open();
    // With the time box unchecked every press gets 10 ms whatever the clock says, and the last
    // line still has 0.
    click(u"BUTTON_CHECK_TIME");
    EXPECT_FALSE(dialog->control(u"BUTTON_CHECK_TIME").checked);
    record({{kA, kPress}, {kA, kRelease}});
    EXPECT_EQ(lines(), (QStringList{"K04           ,10", "K04           ,0"}));
}

TEST_F(MacroEditTest, AnUnbalancedRecordingIsDiscardedAtTheStop) {
    open();
    // Shift is never released, so at the stop the whole recording is dropped and the slot's events
    // stay zero.
    record({{kShift, kPress}, {kA, kPress}, {kA, kRelease}});
    EXPECT_EQ(dialog->list().count(), 0);
    EXPECT_EQ(slot->events[0].key, 0);
}

TEST_F(MacroEditTest, AKeyRecordedWithTheFirstLineSelectedIsInsertedAfterIt) {
    open();
    click(u"BUTTON_RECORD");
    stroke(kA, kPress);
    stroke(kB, kPress, 50);
    stroke(kC, kPress, 50);
    dialog->list().SetCurSel(0);
    stroke(kA, kRelease, 300);
    EXPECT_EQ(lines(), (QStringList{"K04           ,300", "K04           ,50", "K05           ,50",
                                    "K06           ,0"}));
    EXPECT_EQ(dialog->list().GetCurSel(), 1);
    // The selection follows the inserted line.
    EXPECT_EQ(dialog->list().GetItemData(1), 132);
}

TEST_F(MacroEditTest, DeletingAReleaseTakesItsPressAndSelectsAsTheListNeeds) {
    open();
    record({{kA, kPress}, {kB, kPress}, {kB, kRelease}, {kA, kRelease}});
    dialog->list().SetCurSel(2);
    click(u"BUTTON_DELETE");
    EXPECT_EQ(lines(), (QStringList{"K04           ,100", "K04           ,0"}));
    EXPECT_EQ(dialog->list().GetCurSel(), 1);

    // Deleting A's press also takes its release, which empties the list and leaves nothing
    // selected.
    dialog->list().SetCurSel(0);
    click(u"BUTTON_DELETE");
    EXPECT_EQ(dialog->list().count(), 0);
    EXPECT_EQ(dialog->list().GetCurSel(), -1);
    click(u"BUTTON_DELETE");  // nothing selected: nothing happens
}

TEST_F(MacroEditTest, ADoubleClickOnTheKeyColumnChangesTheKeyAndItsPartner) {
    open();
    record({{kA, kPress}, {kB, kPress}, {kA, kRelease}, {kB, kRelease}});
    chosenKey = 0x06;
    platform::sendMessage(dialog.get(), msg::kMacroLineDoubleClick, 2, 0);
    EXPECT_EQ(chooserGot, 0x04);
    EXPECT_EQ(lines(), (QStringList{"K06           ,100", "K05           ,100", "K06           ,100", "K05           ,0"}));
    EXPECT_EQ(dialog->list().GetCurSel(), 2);

    chosenKey.reset();  // cancelled
    platform::sendMessage(dialog.get(), msg::kMacroLineDoubleClick, 1, 0);
    EXPECT_EQ(slot->events[1].key, 0x05);

    click(u"BUTTON_RECORD");
    // While recording, a double click does not run the chooser, so the count stays at the two
    // earlier runs.
    platform::sendMessage(dialog.get(), msg::kMacroLineDoubleClick, 0, 0);
    EXPECT_EQ(chooserRuns, 2);  // not while recording
}

TEST_F(MacroEditTest, ADoubleClickOnTheDelayColumnEditsTheDelayInThePopup) {
    // The release has delay 0, and the popup shows the first line's 500 ms, placed 125 pixels
    // right of that line's top-left corner on screen.
    CMacroDelayEdit& popup = openDelayOfFirstLine(0);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_TRUE(popup.active());
    EXPECT_EQ(popup.value(), 500);
    EXPECT_EQ(popup.editButton().GetText(), QStringLiteral("500"));
    const QRect line = dialog->list().GetItemRect(0);
    EXPECT_EQ(popup.pos(), dialog->list().viewport()->mapToGlobal(line.topLeft()) + QPoint(125, 0));

    // Each up adds 10 and each down takes 10: 500 + 10 + 10 - 10 = 510. Hiding the popup commits
    // that value as 51 units.
    click(popup.upButton());
    click(popup.upButton());
    click(popup.downButton());
    EXPECT_EQ(popup.value(), 510);
    popup.hide();  // a click elsewhere closes the popup
    EXPECT_FALSE(popup.active());
    deliver();
    EXPECT_EQ(slot->events[0].delay, 51);
    EXPECT_EQ(lines().front(), QStringLiteral("K04           ,510"));
}

// Losing activation and Enter set the delay; Escape leaves it. The value
// goes to the line that was double-clicked, wherever the selection is.
TEST_F(MacroEditTest, TheDelayPopupCommitsOnLeavingAndEnterButNotOnEscape) {
    const struct {
        const char* how;
        std::function<void(CMacroDelayEdit&)> close;
        std::uint16_t delay;
    } cases[] = {
        {"activation lost", [](CMacroDelayEdit& popup) { popup.hide(); }, 51},
        {"Enter", [](CMacroDelayEdit& popup) { QTest::keyClick(&popup, Qt::Key_Return); }, 51},
        {"Escape", [](CMacroDelayEdit& popup) { QTest::keyClick(&popup, Qt::Key_Escape); }, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        dialog.reset();
        CMacroDelayEdit& popup = openDelayOfFirstLine(7);
        ASSERT_TRUE(popup.isVisible());
        click(popup.upButton());
        dialog->list().SetCurSel(1);
        c.close(popup);
        EXPECT_FALSE(popup.isVisible());
        EXPECT_FALSE(popup.active());
        deliver();
        EXPECT_EQ(slot->events[0].delay, c.delay);
        EXPECT_EQ(slot->events[1].delay, 7);
        EXPECT_EQ(lines().front(), QStringLiteral("K04           ,%1").arg(c.delay * 10));
    }
}

TEST(MacroDelayEdit, TheValueStaysBetweenNothingAndTheLongestDelay) {
    // Raised adds 10 up to at most 655350; Lowered takes 10 down to at least 0, so 11 gives 1 and
    // 15 gives 5.
    const std::pair<int, int> raised[] = {{0, 10}, {655330, 655340}, {655340, 655350}, {655350, 655350}};
    for (const auto& [from, to] : raised) EXPECT_EQ(CMacroDelayEdit::Raised(from), to) << from;
    const std::pair<int, int> lowered[] = {{10, 0}, {11, 1}, {15, 5}, {0, 0}, {655350, 655340}};
    for (const auto& [from, to] : lowered) EXPECT_EQ(CMacroDelayEdit::Lowered(from), to) << from;
}

TEST_F(MacroEditTest, ResetClearsTheWholeSlotButKeepsAStartedRecordingRunning) {
    SetMacroSlotName(*slot, QStringLiteral("Old"));
    slot->repeatMode = 1;
    slot->events[0] = {0, 0x04, 50};
    open();
    // Unchecks the time box and starts recording before the reset.
    click(u"BUTTON_CHECK_TIME");
    click(u"BUTTON_RECORD");
    click(u"BUTTON_RESET");
    // Every byte of the slot is zero after the reset, name and repeat mode included.
    MacroSlot zero;
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(slot.get(), &zero, sizeof zero), 0);
    EXPECT_EQ(dialog->list().count(), 0);
    // The reset shows the time box checked again, one-time mode and the unnamed text. The record
    // button reads Record while recording goes on, and a stroke still adds a line.
    EXPECT_TRUE(dialog->control(u"BUTTON_CHECK_TIME").checked);
    EXPECT_TRUE(dialog->control(u"BUTTON_CHECK_ONE_TIME").checked);
    EXPECT_EQ(dialog->control(u"BUTTON_NAME").GetText(), QStringLiteral("Unnamed"));
    EXPECT_EQ(dialog->control(u"BUTTON_RECORD").GetText(), QStringLiteral("Record"));
    EXPECT_TRUE(dialog->recording());
    stroke(kA, kPress);
    EXPECT_EQ(dialog->list().count(), 1);
}

TEST_F(MacroEditTest, OkAcceptsCancelAndAClosingMessageReject) {
    open();
    click(u"BUTTON_OK");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    open();
    click(u"BUTTON_CANCEL");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    open();
    // A close message posted to the window by its title rejects the dialog, even after its result
    // was set to accepted.
    dialog->setResult(QDialog::Accepted);
    ASSERT_TRUE(platform::post(names::kTitleMacro, msg::kClose));
    QTRY_VERIFY(dialog->isHidden());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(MacroEditTest, KeysTypedWhileRecordingNeverCloseTheDialog) {
    open();
    click(u"BUTTON_RECORD");
    // While recording, Escape is taken as a key of the macro; after the stop it closes the dialog.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    click(u"BUTTON_RECORD");
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

// The keyboard alone: Space on the focused Record starts, Pause/Break
// stops and is not recorded, nor is the release of the Space that started it.
// Meanwhile no key works a control; afterwards Tab and Escape go through the list.
TEST_F(MacroEditTest, AKeyboardAloneRecordsAndStopsAndTheListLetsTabAndEscapeThrough) {
    open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    skin::CBitmapBtn& record = dialog->control(u"BUTTON_RECORD");
    EXPECT_FALSE(record.toolTip().isEmpty());
    record.setFocus();
    // Space on the focused Record starts recording. The hook's release of that Space is not
    // recorded.
    QTest::keyClick(&record, Qt::Key_Space);
    ASSERT_TRUE(dialog->recording());
    stroke(kSpace, kRelease);
    stroke(kA, kPress, 100);
    // Keys typed during recording work no control and move no focus.
    QTest::keyClick(&record, Qt::Key_Space);  // a key of the macro, not a press of Record
    QTest::keyClick(&record, Qt::Key_Tab);
    QTest::keyClick(&record, Qt::Key_Escape);
    EXPECT_TRUE(dialog->recording());
    EXPECT_TRUE(record.hasFocus());
    // A is released 200 ms after its press, and Pause 100 ms later ends the recording without a
    // line of its own. The hook calls end with disable and remove.
    stroke(kA, kRelease, 200);
    stroke(kPause, kPress, 100);
    EXPECT_FALSE(dialog->recording());
    EXPECT_EQ(record.GetText(), QStringLiteral("Record"));
    EXPECT_EQ(hook.calls().substr(hook.calls().size() - 24), "enablehook(0) removehook");
    EXPECT_EQ(lines(), (QStringList{"K04           ,200", "K04           ,0"}));

    // Without the hook's keystrokes Pause stops too, through the window's own keys.
    QTest::keyClick(&record, Qt::Key_Space);
    ASSERT_TRUE(dialog->recording());
    // Pause typed to the window stops the recording without any hook keystroke.
    QTest::keyClick(&record, Qt::Key_Pause);
    EXPECT_FALSE(dialog->recording());

    // A fresh dialog on a two-line macro tests the list's keys: arrows move the selection and
    // Return runs the chooser on the key column.
    slot->events[0] = {0, 0x04, 20};
    slot->events[1] = {1, 0x04, 0};
    dialog.reset();
    open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    CMacroListBox& list = dialog->list();
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.GetCurSel(), 1);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.GetCurSel(), 0);
    chosenKey = 0x05;
    QTest::keyClick(&list, Qt::Key_Return);
    deliver();
    EXPECT_EQ(chooserRuns, 1);
    // Choosing 0x05 changes the press and its release together.
    EXPECT_EQ(lines(), (QStringList{"K05           ,200", "K05           ,0"}));
    // F2 opens the delay popup for the selected line.
    QTest::keyClick(&list, Qt::Key_F2);
    deliver();
    EXPECT_TRUE(dialog->delayPopup().isVisible());
    dialog->delayPopup().hide();
    // Delete removes the pair, and Tab then leaves the list.
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(list.count(), 0);
    QTest::keyClick(&list, Qt::Key_Tab);
    EXPECT_FALSE(list.hasFocus());
    // Escape from the control that now has the focus closes the dialog as rejected.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

}  // namespace
}  // namespace zr::config
