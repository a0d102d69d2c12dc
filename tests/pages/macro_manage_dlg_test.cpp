/*
 * Tests the macro management page: the text and lit badge each key gets from the stored function
 * of its group, the menu a key button opens, and the choices that menu posts back. It also covers
 * the macro editor run on a copy, hover lighting, and where the menu is placed near the screen
 * edge. The fixture loads the skin from the program folder, fills a default record, and builds the
 * page with an editor callback. That callback renames the copy "Hello", writes one event and
 * returns editorAnswer. The fixture then shows the window and gives the page group 1 in game mode;
 * tests drive the page by clicking its buttons and by sending kMenuChoice as the menu does.
 */
#include "config/pages/macro_manage_dlg.hpp"

#include "config/pages/macro_slot_text.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/skin_image.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>

namespace zr::config {
namespace {

// kG3 indexes a macro key whose function is stored in macros[kG3]. kG13 indexes the first key
// whose function is stored in exKeyBtnFun[0].
constexpr int kG3 = 2;
constexpr int kG13 = 12;

// The page on the program folder's own skin, with a macro editor that the
// test answers.
class MacroManageTest : public ::testing::Test {
protected:
    MacroManageTest() : record(std::make_unique<ConfigRecord>()) {
        // The record gets its defaults before the page first reads the group.
        setDefaults(*record);
        window.resize(900, 400);
        page = std::make_unique<CMacroManageDlg>(
            documents, menus,
            [this](MacroSlot& copy, QWidget*) {
                ++editorRuns;
                SetMacroSlotName(copy, QStringLiteral("Hello"));
                // Action 0 (a press) of key 0x04 with delay 5, so a test can tell a kept edit from
                // a dropped one.
                copy.events[0] = {0, 0x04, 5};
                // onEdit lets a test act while the editor is still open.
                if (onEdit) onEdit();
                return editorAnswer;
            },
            &window);
        window.show();
        page->SetGroup(&group());
        // Game mode enables the key buttons; without it no menu opens.
        page->SetGameMode(true);
    }

    GroupBlock& group() { return record->groups[1]; }

    void click(QWidget& control) { QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(5, 5)); }

    // What the menu posts when the user chooses an item (and a sub-item).
    void choose(int top, int sub = 0) {
        // The choice arrives as one long built from the sub-item and the top item; a sub of 0
        // means the top item was chosen directly.
        platform::sendMessage(page.get(), msg::kMenuChoice, 0, msg::makeLong(sub, top));
    }

    // Reads only the top-level texts of the open menu, so a menu must be open when this is called.
    QStringList menuTexts() const {
        QStringList texts;
        for (const auto& item : menus.menu()->items()) texts << item.text;
        return texts;
    }

    test::TempEnvironment environment;
    skin::SkinDocuments documents = skin::LoadSkinDocuments(ZR_BIN_DIR);
    skin::MenuSlot menus;
    std::unique_ptr<ConfigRecord> record;
    QWidget window;
    std::unique_ptr<CMacroManageDlg> page;
    bool editorAnswer = true;
    std::function<void()> onEdit;
    int editorRuns = 0;
};

TEST_F(MacroManageTest, TheRefreshShowsEachKeysFunctionAndLightsTheAssignedOnes) {
    group().macros[0].function = kFunctionMacro;
    SetMacroSlotName(group().macros[0], QStringLiteral("Combo"));
    group().macros[1].function = 95;
    group().exKeyBtnFun[0] = kFunctionDisabled;
    // The second argument makes the page redraw from fields that were changed in place.
    page->SetGroup(&group(), true);

    EXPECT_EQ(page->button(0).GetText(), QStringLiteral("Macro"));
    // Only a macro key carries its macro name as a tooltip; function 95 shows its function text
    // and no tooltip.
    EXPECT_EQ(page->button(0).toolTip(), QStringLiteral("Combo"));
    EXPECT_EQ(page->button(1).GetText(), QStringLiteral("Save As"));
    EXPECT_TRUE(page->button(1).toolTip().isEmpty());
    EXPECT_EQ(page->button(kG3).GetText(), QStringLiteral("Standard"));
    EXPECT_EQ(page->button(kG13).GetText(), QStringLiteral("Disabled"));
    EXPECT_TRUE(page->picture(0).checked);
    EXPECT_TRUE(page->picture(1).checked);
    EXPECT_FALSE(page->picture(kG3).checked);
    // A disabled extra key stays lit, while the standard kG3 does not.
    EXPECT_TRUE(page->picture(kG13).checked);
}

TEST_F(MacroManageTest, TheMenuOfAMacroKeyOffersEveryFunctionWithTheThreeSubLists) {
    click(page->button(kG3));
    ASSERT_NE(menus.menu(), nullptr);
    EXPECT_EQ(page->selected(), kG3);
    EXPECT_EQ(menuTexts(), (QStringList{"Macro", "Web Browser", "System", "Office", "E-mail", "Calculator",
                                        "Computer", "Standard", "Disabled"}));
    const auto& items = menus.menu()->items();
    // Items 1 to 3 carry sub-lists of 9, 3 and 17 entries; the Office entries run from 81 to 97.
    EXPECT_EQ(items[1].subItems.size(), 9u);
    EXPECT_EQ(items[2].subItems.size(), 3u);
    ASSERT_EQ(items[3].subItems.size(), 17u);
    EXPECT_EQ(items[3].subItems.front().id, 81u);
    EXPECT_EQ(items[3].subItems.back().id, 97u);
    EXPECT_EQ(menus.menu()->rows(), 9);
    const QRect field(page->button(kG3).mapToGlobal(QPoint(0, 0)), page->button(kG3).size());
    // The menu starts 2 pixels left of the button and covers its lowest 4 rows. For a button at y
    // 100 that is 20 high, bottom() is 119 and the menu top is 116.
    EXPECT_EQ(menus.menu()->geometry().topLeft(), QPoint(field.left() - 2, field.bottom() + 1 - 4));

    // With a sub-item, the sub id (95) becomes the stored function. No editor runs, and the menu
    // closes.
    choose(80, 95);
    EXPECT_EQ(menus.menu(), nullptr);
    EXPECT_EQ(group().macros[kG3].function, 95);
    EXPECT_EQ(page->button(kG3).GetText(), QStringLiteral("Save As"));
    EXPECT_TRUE(page->picture(kG3).checked);
    EXPECT_EQ(editorRuns, 0);
}

TEST_F(MacroManageTest, AnExtraKeyIsOnlyStandardOrDisabledAndStaysLitWhenDisabled) {
    click(page->button(kG13));
    ASSERT_NE(menus.menu(), nullptr);
    EXPECT_EQ(menuTexts(), (QStringList{"Standard", "Disabled"}));
    // Row 1 is "Disabled". The row's click is posted, so it must be delivered to the page before
    // the record changes.
    click(*menus.menu()->rowButton(1));
    QCoreApplication::sendPostedEvents(page.get(), platform::MessageEvent::kType);
    EXPECT_EQ(group().exKeyBtnFun[0], kFunctionDisabled);
    EXPECT_TRUE(page->picture(kG13).checked);
    // Moving the mouse away does not unlight a disabled key.
    page->UpdateHover(QPoint(-1000, -1000));
    EXPECT_TRUE(page->picture(kG13).checked);
}

TEST_F(MacroManageTest, MacroRunsTheEditorOnACopyAndACancelChangesNothing) {
    group().macros[kG3].function = 112;
    page->SetGroup(&group(), true);
    // A whole-slot copy taken before the edit, so the cancel check can compare every byte,
    // including the name and events.
    const auto before = std::make_unique<MacroSlot>(group().macros[kG3]);
    click(page->button(kG3));
    editorAnswer = false;
    // Cancelling leaves the slot byte for byte unchanged, and the button keeps its "E-mail" text
    // for function 112.
    choose(kFunctionMacro);
    EXPECT_EQ(editorRuns, 1);
    EXPECT_EQ(std::memcmp(before.get(), &group().macros[kG3], sizeof(MacroSlot)), 0);
    EXPECT_EQ(page->button(kG3).GetText(), QStringLiteral("E-mail"));

    editorAnswer = true;
    click(page->button(kG3));
    // Accepting stores the edited copy: the function becomes macro, the event the editor wrote is
    // kept, and the tooltip shows the new name.
    choose(kFunctionMacro);
    EXPECT_EQ(group().macros[kG3].function, kFunctionMacro);
    EXPECT_EQ(group().macros[kG3].events[0].key, 0x04);
    EXPECT_EQ(page->button(kG3).toolTip(), QStringLiteral("Hello"));

    click(page->button(kG3));
    // Choosing a plain function again replaces the macro and clears its tooltip.
    choose(112);
    EXPECT_EQ(group().macros[kG3].function, 112);
    EXPECT_TRUE(page->button(kG3).toolTip().isEmpty());
}

TEST_F(MacroManageTest, AMacroKeptAfterTheProfileChangedGoesToTheProfileItWasChosenIn) {
    click(page->button(kG3));
    GroupBlock& other = record->groups[2];
    // Switching the group while the editor runs must not redirect the result. The macro goes to
    // the group the key was chosen in, while the buttons already show the other group.
    onEdit = [&] { page->SetGroup(&other); };  // the keyboard's profile key, while the editor is open
    choose(kFunctionMacro);
    // Stored fields are copied out first: the record is packed, so a reference
    // to one of them may be misaligned.
    EXPECT_EQ(int{group().macros[kG3].function}, int{kFunctionMacro});
    EXPECT_EQ(int{group().macros[kG3].events[0].key}, 0x04);
    EXPECT_EQ(int{other.macros[kG3].function}, int{kFunctionStandard});
    EXPECT_EQ(int{other.macros[kG3].events[0].key}, 0);
    EXPECT_EQ(page->button(kG3).GetText(), QStringLiteral("Standard"));
}

TEST_F(MacroManageTest, OutsideGameModeNoKeyOpensAMenu) {
    page->SetGameMode(false);
    // Every key button is disabled, and clicking either the picture or the button selects nothing.
    for (int g = 0; g < CMacroManageDlg::kGKeys; ++g) EXPECT_FALSE(page->button(g).isEnabled()) << g;
    click(page->picture(kG3));
    click(page->button(kG3));
    EXPECT_EQ(menus.menu(), nullptr);
    EXPECT_EQ(page->selected(), -1);
    // With no selected key, a posted choice changes no slot.
    choose(95);  // a stray choice without a selected key
    EXPECT_EQ(group().macros[kG3].function, kFunctionStandard);
}

TEST_F(MacroManageTest, TheKeyUnderTheMouseOrWithTheOpenMenuLightsUp) {
    const QPoint overG3 = page->picture(kG3).mapToGlobal(QPoint(3, 3));
    page->UpdateHover(overG3);
    EXPECT_TRUE(page->picture(kG3).checked);
    // Hovering a key lights both its picture and its button, and moving away unlights both.
    EXPECT_TRUE(page->button(kG3).checked);
    page->UpdateHover(QPoint(-1000, -1000));
    EXPECT_FALSE(page->picture(kG3).checked);
    EXPECT_FALSE(page->button(kG3).checked);

    // While the menu of key 5 is open, key 5 stays lit and hovering kG3 does not light it.
    click(page->button(5));
    page->UpdateHover(overG3);
    EXPECT_TRUE(page->button(5).checked);
    EXPECT_FALSE(page->button(kG3).checked);
}

// The page reads its over background only when a key first lights or once
// it has shown; whenever a key lights, it shows its piece of that picture.
TEST_F(MacroManageTest, ALitKeyShowsItsPieceOfTheOverBackgroundWhenEverItLit) {
    QImage over;
    ASSERT_TRUE(skin::LoadSkinImage(documents.picturePath(u"MACRO_MANAGE", u"MAIN_OVER"), over));
    const struct {
        const char* name;
        std::function<void()> light;
    } cases[] = {
        {"by its function, before the page painted",
         [&] {
             group().macros[kG3].function = 95;
             page->SetGroup(&group(), true);
         }},
        {"by the mouse, before the page painted", [&] { page->UpdateHover(page->picture(kG3).mapToGlobal(QPoint(3, 3))); }},
        {"by the mouse, after the page showed",
         [&] {
             // Waiting for the expose and processing events lets the page paint before the key
             // lights.
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
             QCoreApplication::processEvents();
             page->UpdateHover(page->picture(kG3).mapToGlobal(QPoint(3, 3)));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setDefaults(*record);
        // Each case starts on a fresh page with no editor and a default record, so no earlier
        // lighting carries over.
        page = std::make_unique<CMacroManageDlg>(documents, menus, MacroEditorRun{}, &window);
        page->show();
        page->SetGroup(&group());
        c.light();
        skin::CBitmapBtn& badge = page->picture(kG3);
        ASSERT_TRUE(badge.checked);
        // The grab is converted to RGB32, and compared with the piece of the over picture at the
        // badge's geometry.
        const QImage shown = badge.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shown == over.copy(badge.geometry())) << "the lit key does not show the over background";
    }
}

// The feedback follows the moves the keys pass on and the page's own, and
// clears when the mouse leaves the page or a closed menu leaves it elsewhere.
TEST_F(MacroManageTest, TheHoverFeedbackFollowsTheMouseEvents) {
    // Moves seen by the key widgets reach the page as posted messages, so they must be delivered
    // before checking.
    const auto settle = [&] { QCoreApplication::sendPostedEvents(page.get(), platform::MessageEvent::kType); };
    QTest::mouseMove(&page->button(kG3), QPoint(4, 4));
    settle();
    EXPECT_TRUE(page->button(kG3).checked);
    EXPECT_TRUE(page->picture(kG3).checked);

    // A move over the page's own background, away from every key, clears the feedback.
    QMouseEvent overPage(QEvent::MouseMove, QPointF(1, 1), page->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page.get(), &overPage);
    EXPECT_FALSE(page->button(kG3).checked);
    EXPECT_FALSE(page->picture(kG3).checked);

    QTest::mouseMove(&page->picture(5), QPoint(2, 2));
    settle();
    EXPECT_TRUE(page->button(5).checked);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(page.get(), &leave);
    EXPECT_FALSE(page->button(5).checked);

    click(page->button(kG3));
    ASSERT_NE(menus.menu(), nullptr);
    // While a menu is open, leaving the page keeps its key lit.
    QCoreApplication::sendEvent(page.get(), &leave);
    EXPECT_TRUE(page->button(kG3).checked);
    menus.close();
    // The menu is gone only after its deferred deletion runs; the key unlights then, because the
    // mouse is no longer over it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page->button(kG3).checked);
}

TEST_F(MacroManageTest, AMenuThatWouldLeaveTheScreenOpensAboveItsButton) {
    const QRect area = window.screen()->availableGeometry();
    QWidget& field = page->button(5);
    // Places the window so that the bottom of button 5 ends 10 pixels above the bottom of the
    // available screen, leaving no room for the menu below.
    window.move(area.left(), area.bottom() - field.mapTo(&window, QPoint(0, field.height())).y() - 10);
    QCoreApplication::processEvents();
    click(field);
    ASSERT_NE(menus.menu(), nullptr);
    const QRect onScreen(field.mapToGlobal(QPoint(0, 0)), field.size());
    // Opened above, the menu's last row overlaps the button's top 2 rows.
    EXPECT_EQ(menus.menu()->geometry().bottom() + 1, onScreen.top() + 2);
}

}  // namespace
}  // namespace zr::config
