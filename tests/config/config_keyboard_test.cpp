// The main window worked by the keyboard alone, and what assistive
// technology reads from every window of the program.
#include "config/config_dlg.hpp"

#include "config/load_finish_dlg.hpp"
#include "config/pages/keyboard_dlg.hpp"
#include "config/pages/macro_edit_dlg.hpp"
#include "config/pages/switch_key_dlg.hpp"
#include "config/skin/bitmap_btn.hpp"
#include "config/skin/skin_accessible.hpp"
#include "core/config_files.hpp"
#include "core/settings_file.hpp"
#include "support/config_harness.hpp"
#include "support/fake_hook_program.hpp"
#include "tests/support/default_record.hpp"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace zr::config {
namespace {

class ConfigKeyboardTest : public ::testing::Test {
protected:
    // Writes a default record with the given keyboard mode to the harness settings file before
    // starting the harness, then makes the main window the active one and waits for it, so the key
    // clicks that follow reach the window and not some other window.
    void start(int mode = 1) {
        auto record = test::defaultRecord();
        record->keyboardMode = static_cast<std::uint8_t>(mode);
        ASSERT_TRUE(writeRecord(*record, test::ConfigHarness::settingsFile()));
        ASSERT_TRUE(harness.start());
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    CConfigDlg& window() { return *harness.window; }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Each click goes to whichever widget holds the focus at that moment, so a sequence of calls
    // follows the focus wherever the previous key moved it.
    static void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), static_cast<Qt::Key>(code), modifiers);
    }

    test::ConfigHarness harness;
};

TEST_F(ConfigKeyboardTest, ShortcutsPressThePageProfileApplyAndHelpButtons) {
    start();
    // The shortcuts are tried from the Import button, a control that is neither a page tab nor a
    // profile button.
    window().button(MainButton::Import).setFocus(Qt::TabFocusReason);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
        int profile;
    };
    // The rows run in order and each expectation is the state after all earlier rows: Ctrl+2 shows
    // page 1, Ctrl+4 page 3, Ctrl+Tab wraps from page 3 to page 0, Ctrl+Shift+Backtab wraps back
    // to 3, Alt+3 and Alt+2 choose profiles 2 and 1 without changing the page, and Ctrl+1 returns
    // to page 0 with profile 1 kept.
    const Case cases[] = {
        {Qt::Key_2, Qt::ControlModifier, 1, 0},        {Qt::Key_4, Qt::ControlModifier, 3, 0},
        {Qt::Key_Tab, Qt::ControlModifier, 0, 0},      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3, 0},
        {Qt::Key_3, Qt::AltModifier, 3, 2},            {Qt::Key_2, Qt::AltModifier, 3, 1},
        {Qt::Key_1, Qt::ControlModifier, 0, 1},
    };
    for (const Case& c : cases) {
        // Labels any failure inside this iteration with the readable text of the key sequence, for
        // example "Ctrl+2".
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        key(c.key, c.modifiers);
        EXPECT_EQ(window().currentPage(), c.page);
        EXPECT_EQ(window().workingCopy().groupId, c.profile);
    }
    // F1 is expected to open exactly one help document through the harness desktop.
    key(Qt::Key_F1);
    ASSERT_EQ(harness.desktop.opened.size(), 1U);
    EXPECT_EQ(harness.desktop.opened[0].filename(), "ZR440 html.htm");
    // Ctrl+S applies the working copy, so the file now holds profile 1, the one the Alt+2 row
    // chose.
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(importConfiguration(test::ConfigHarness::settingsFile()).groupId, 1);
}

// Tab visits every control once, in rows from the top; the keyboard picture
// is one stop, inside it the arrows go to the neighbouring key, and the
// arrows move within the profile group.
TEST_F(ConfigKeyboardTest, TabGoesRoundInReadingOrderAndArrowsMoveWithinGroupsAndKeys) {
    start();
    harness.showPage(1);
    CKeyboardDlg& picture = window().keyboard();
    // The walk starts on Help, so focus coming back to Help proves that Tab went once round every
    // stop.
    window().button(MainButton::Help).setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> visited;
    std::set<QWidget*> seen;
    int pictureStops = 0;
    // Ends at the first widget focused a second time, with 200 steps as a bound in case the focus
    // never returns.
    for (int step = 0; step < 200 && seen.insert(focused()).second; ++step) {
        visited.push_back(focused());
        // A stop is counted as the picture when the focused widget is one of its keys; exactly one
        // such stop means the whole picture takes a single Tab.
        if (focused()->parentWidget() == &picture) ++pictureStops;
        key(Qt::Key_Tab);
    }
    EXPECT_EQ(focused(), &window().button(MainButton::Help));
    EXPECT_EQ(pictureStops, 1);
    for (const MainButton which : {MainButton::Profile1, MainButton::Apply, MainButton::Reset, MainButton::Close})
        EXPECT_TRUE(seen.count(&window().button(which)));
    // Position of a widget in the visiting order, or the size of the list when the widget was
    // never visited.
    const auto at = [&](QWidget* w) { return std::find(visited.begin(), visited.end(), w) - visited.begin(); };
    // The two profile buttons must be consecutive stops, Profile2 directly after Profile1.
    EXPECT_EQ(at(&window().button(MainButton::Profile1)) + 1, at(&window().button(MainButton::Profile2)));

    // Backwards out of the picture lands on the control before it.
    QWidget* inPicture = *std::find_if(visited.begin(), visited.end(), [&](QWidget* w) { return w->parentWidget() == &picture; });
    // Help was visited first, so a key of the picture is never at position 0 and the index before
    // it exists.
    QWidget* before = visited[static_cast<std::size_t>(at(inPicture) - 1)];
    inPicture->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), before);

    // Arrow keys are checked from one fixed key of the picture, key(40), given the focus directly.
    picture.key(40).setFocus(Qt::TabFocusReason);
    const QRect from = picture.key(40).geometry();
    key(Qt::Key_Right);
    ASSERT_EQ(focused()->parentWidget(), &picture);
    EXPECT_GT(focused()->geometry().left(), from.left());
    // The neighbour reached by Right must overlap the start key vertically, so it lies on the same
    // row.
    EXPECT_TRUE(focused()->geometry().top() <= from.bottom() && focused()->geometry().bottom() >= from.top());
    key(Qt::Key_Left);
    // Left undoes Right and lands on the very key the test started from.
    EXPECT_EQ(focused(), &picture.key(40));
    key(Qt::Key_Down);
    // Down leaves the row and lands on a key whose top edge is lower on the screen.
    EXPECT_GT(focused()->geometry().top(), from.top());

    window().button(MainButton::Profile1).setFocus(Qt::TabFocusReason);
    key(Qt::Key_Right);
    EXPECT_EQ(focused(), &window().button(MainButton::Profile2));
    EXPECT_EQ(window().workingCopy().groupId, 0);  // the arrows move; Space chooses
    key(Qt::Key_Space);
    EXPECT_EQ(window().workingCopy().groupId, 1);
}

// F4 opens a G-key's menu, Down goes into it, Right and Left enter and leave
// a submenu, Enter chooses, Escape closes. The focus stays on the field all
// along: the menu marks the row the keys reached, and no menu window is ever
// the active one.
TEST_F(ConfigKeyboardTest, ADropDownMenuIsOpenedAndDrivenByKeys) {
    start();
    skin::CBitmapBtn& field = window().macroPage().button(0);
    field.setFocus(Qt::TabFocusReason);
    // F4 opens the menu but leaves the focus on the field, and currentRow -1 means no row is
    // marked yet.
    key(Qt::Key_F4);
    skin::CBmpMenu* menu = window().menus().menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(focused(), &field);
    EXPECT_EQ(menu->currentRow(), -1);
    // True while the field has the focus and the main window is still the active one, so no menu
    // window has taken activation.
    const auto inField = [&] { return focused() == &field && QApplication::activeWindow() == &window(); };
    // Checks that exactly the given row shows the keyboard mark and that the menu reports that
    // same row as current.
    const auto marked = [](const skin::CBmpMenu& in, int row) {
        for (int other = 0; other < in.rows(); ++other)
            if (in.rowButton(other)->keyboardCurrent() != (other == row)) return false;
        return in.currentRow() == row;
    };
    key(Qt::Key_Down);
    EXPECT_TRUE(marked(*menu, 0));
    EXPECT_TRUE(inField());
    // Assistive technology sees the marked row as focused even though the widget focus stays on
    // the field.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(menu->rowButton(0))->state().focused);
    // Tracks the marked row across the key presses below; one Down has already marked row 0.
    int row = 0;
    // A copy: the rows are looked at again after this menu has gone.
    const auto items = menu->items();
    const auto withSubItems = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.hasSubItems; });
    ASSERT_NE(withSubItems, items.end());
    // Index of the first item with a submenu; the loop below leaves row equal to target.
    const int target = static_cast<int>(withSubItems - items.begin());
    for (; row < target; ++row) key(Qt::Key_Down);
    EXPECT_TRUE(marked(*menu, target));
    // Right on a row with sub-items opens its submenu with the submenu's first row marked.
    key(Qt::Key_Right);
    ASSERT_NE(menu->openSubmenu(), nullptr);
    EXPECT_TRUE(marked(*menu->openSubmenu(), 0));
    key(Qt::Key_Down);
    EXPECT_TRUE(marked(*menu->openSubmenu(), 1));
    // While the submenu is driven, the parent row stays marked at target.
    EXPECT_TRUE(marked(*menu, target));
    EXPECT_TRUE(inField());
    key(Qt::Key_Left);
    EXPECT_EQ(menu->openSubmenu(), nullptr);
    EXPECT_TRUE(marked(*menu, target));
    // Escape leaves a submenu first, then closes the menu.
    key(Qt::Key_Right);
    ASSERT_NE(menu->openSubmenu(), nullptr);
    // Escape only closes the submenu; the same menu object is still open.
    key(Qt::Key_Escape);
    EXPECT_EQ(menu->openSubmenu(), nullptr);
    ASSERT_EQ(window().menus().menu(), menu);

    // A plain function: "MACRO" would open the macro editor.
    const auto plain = std::find_if(items.begin(), items.end(),
                                    [](const auto& i) { return !i.hasSubItems && i.id != std::uint32_t{kFunctionMacro}; });
    ASSERT_NE(plain, items.end());
    const int wanted = static_cast<int>(plain - items.begin());
    // The plain item may lie before or after target, so the mark moves down or up until row equals
    // wanted.
    for (; row < wanted; ++row) key(Qt::Key_Down);
    for (; row > wanted; --row) key(Qt::Key_Up);
    EXPECT_TRUE(marked(*menu, wanted));
    const std::uint32_t chosen = plain->id;
    key(Qt::Key_Return);
    QTRY_COMPARE(window().menus().menu(), nullptr);
    EXPECT_TRUE(inField());
    auto function = window().workingCopy().groups[0].macros[0].function;  // a copy: the field is packed
    // Only the low 16 bits of the chosen id are kept in the stored function.
    EXPECT_EQ(function, chosen & 0xFFFF);

    // Space chooses a row of a submenu, which reports its own id.
    key(Qt::Key_Down, Qt::AltModifier);
    menu = window().menus().menu();
    ASSERT_NE(menu, nullptr);
    // target + 1 presses: the first marks row 0, and target more reach the row with sub-items.
    for (int step = 0; step <= target; ++step) key(Qt::Key_Down);
    // On a row with sub-items Space opens the submenu instead of choosing.
    key(Qt::Key_Space);
    ASSERT_NE(menu->openSubmenu(), nullptr);
    key(Qt::Key_Down);
    // Space on the second submenu row chooses it, and its own id, cut to 16 bits, is what gets
    // stored.
    key(Qt::Key_Space);
    QTRY_COMPARE(window().menus().menu(), nullptr);
    function = window().workingCopy().groups[0].macros[0].function;
    EXPECT_EQ(function, withSubItems->subItems[1].id & 0xFFFF);
    EXPECT_TRUE(inField());

    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(window().menus().menu(), nullptr);
    // Escape with no submenu open closes the menu only; the main window stays shown.
    key(Qt::Key_Escape);
    QTRY_COMPARE(window().menus().menu(), nullptr);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(inField());

    // Tab before the keys went into the menu closes it and moves on.
    key(Qt::Key_F4);
    ASSERT_NE(window().menus().menu(), nullptr);
    key(Qt::Key_Tab);
    QTRY_COMPARE(window().menus().menu(), nullptr);
    EXPECT_NE(focused(), &field);
}

// What assistive technology reads: every shown control that can be worked
// has a name and a role of the list, and the groups and toggles tell their
// state.
bool IsInteractive(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Button:
        case QAccessible::RadioButton:
        case QAccessible::CheckBox:
        case QAccessible::PageTab:
        case QAccessible::ComboBox:
        case QAccessible::MenuItem:
        case QAccessible::ListItem: return true;
        default: return false;
    }
}

// Walks the accessibility tree depth first. An invisible node and its whole subtree are skipped,
// and so are null children. Each workable control must have a non-blank name, and radio buttons,
// check boxes and page tabs must also report that they are checkable. The path of names is carried
// down only to label failures.
void CheckReadable(QAccessibleInterface* node, const std::string& path, int& controls) {
    if (node == nullptr || node->state().invisible) return;
    const QAccessible::Role role = node->role();
    const std::string here = path + "/" + node->text(QAccessible::Name).toStdString();
    if (IsInteractive(role)) {
        ++controls;
        EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty()) << here << " role " << role;
        if (role == QAccessible::RadioButton || role == QAccessible::CheckBox || role == QAccessible::PageTab) {
            EXPECT_TRUE(node->state().checkable) << here;
        }
    }
    for (int i = 0; i < node->childCount(); ++i) CheckReadable(node->child(i), here, controls);
}

// Returns how many workable controls the window's tree holds, after checking that the root itself
// has a non-empty name.
int ReadableControls(QWidget& window) {
    int controls = 0;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
    EXPECT_NE(root, nullptr);
    EXPECT_FALSE(root->text(QAccessible::Name).isEmpty()) << window.metaObject()->className();
    CheckReadable(root, "", controls);
    return controls;
}

TEST_F(ConfigKeyboardTest, EveryWindowNamesItsControlsAndTellsTheirState) {
    start();
    // Each page is shown in turn and must hold more than 20 readable controls.
    for (int page = 0; page < CConfigDlg::kPageCount; ++page) {
        SCOPED_TRACE(page);
        harness.showPage(page);
        EXPECT_GT(ReadableControls(window()), 20);
    }
    // At start profile 0 is the chosen one, so its button reads as a checked radio button.
    QAccessibleInterface* profile = QAccessible::queryAccessibleInterface(&window().button(MainButton::Profile1));
    EXPECT_EQ(profile->role(), QAccessible::RadioButton);
    EXPECT_TRUE(profile->state().checked);

    harness.showPage(0);
    window().macroPage().button(0).setFocus(Qt::TabFocusReason);
    window().macroPage().button(0).click();
    ASSERT_NE(window().menus().menu(), nullptr);
    EXPECT_GT(ReadableControls(*window().menus().menu()), 3);
    // The menu is closed before the next field's menu is opened.
    window().menus().close();
    // A G-key's field is named for what it does and tells its function as its
    // value; its menu reads as the field that opened it, wherever the focus is.
    skin::CBitmapBtn& g2 = window().macroPage().button(1);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&g2);
    // The field's name and value differ, and the value is the spoken form of the text shown on the
    // button.
    EXPECT_NE(field->text(QAccessible::Name), field->text(QAccessible::Value));
    EXPECT_EQ(field->text(QAccessible::Value), skin::SpokenText(g2.GetText()));
    g2.click();
    ASSERT_NE(window().menus().menu(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window().menus().menu())->text(QAccessible::Name),
              field->text(QAccessible::Name));
    window().menus().close();

    test::FakeHookProgram hookProgram;
    // A switch-key dialog fed by a fake hook program's documents and key names, with the main
    // window as parent; it must hold exactly four controls.
    CSwitchKeyDlg switchKey(hookProgram.documents, hookProgram.keyNames, 0x04, 0x04, &window());
    switchKey.show();
    EXPECT_EQ(ReadableControls(switchKey), 4);

    // The slot is zeroed and then given two events, whose listed text depends only on these stored
    // fields.
    auto slotStore = std::make_unique<MacroSlot>();
    MacroSlot& slot = *slotStore;
    std::memset(&slot, 0, sizeof slot);
    slot.events[0] = {0, 0x04, 20};
    slot.events[1] = {1, 0x04, 0};
    // A clock that always reads 0, so time never advances while the editor is open.
    struct NoClock final : TickClock {
        std::uint32_t now() override { return 0; }
    } clock;
    // Every event is named "A" by this lambda, so the list text below depends only on the event's
    // kind and delay.
    CMacroEditDlg editor(slot, {window().documents(), [](const MacroEvent&) { return QStringLiteral("A"); }, clock, {}},
                         &window());
    editor.show();
    EXPECT_GT(ReadableControls(editor), 10);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&editor.list());
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* first = list->child(0);
    ASSERT_NE(first, nullptr);
    // The first event, stored with 20, reads as a press with a 200 ms delay.
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("A, press, delay 200 ms"));
    QAccessibleInterface* record = QAccessible::queryAccessibleInterface(&editor.control(u"BUTTON_RECORD"));
    EXPECT_EQ(record->role(), QAccessible::CheckBox);
    EXPECT_FALSE(record->state().checked);
    // Pressing the record box through its accessibility action toggles recording: the first press
    // starts it and the second stops it.
    record->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(record->state().checked);
    EXPECT_TRUE(editor.recording());
    record->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(editor.recording());
}

}  // namespace
}  // namespace zr::config
