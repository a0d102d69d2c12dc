/*
 * Tests how skin buttons present themselves to assistive technology. SpokenText turns captions
 * into readable names, and DescribedButton builds buttons from in-memory button and string
 * documents with CreateSkinButton. It then asks Qt's accessibility layer for their role, name,
 * value and state. Pressing through the accessibility action must both flip a toggle and post
 * exactly one command to the recording window.
 */
#include "config/skin/bitmap_btn.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"
#include "config/skin/skin_accessible.hpp"

#include "skin_fixture.hpp"
#include "support/recording_window.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace zr::skin {
namespace {

// A doubled ampersand becomes one literal ampersand, while a single one is dropped. Both the
// literal backslash-r backslash-n pair and a real newline become one space, and outer blanks are
// trimmed. A null caption stays null.
TEST(SpokenText, CaptionsReadWithoutMnemonicMarksOrLineBreaks) {
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("&Apply"), QStringLiteral("Apply")},
        {QStringLiteral("Shift && Ctrl"), QStringLiteral("Shift & Ctrl")},
        {QStringLiteral("Record\\r\\ndelays"), QStringLiteral("Record delays")},
        {QStringLiteral("  two\nlines "), QStringLiteral("two lines")},
        {QString(), QString()},
    };
    for (const auto& [caption, spoken] : cases) EXPECT_EQ(SpokenText(caption), spoken) << caption.toStdString();
}

// A button as a screen reader finds it: the documents give one caption, one
// string-table purpose and one tooltip; each role chooses among them.
class DescribedButton : public ::testing::Test {
protected:
    // The window is shown before any button is made, and it collects the messages the buttons
    // post, which deliverPosted and withNumber read later.
    DescribedButton() {
        window.resize(200, 100);
        window.show();
    }

    // Every button comes from section "S". The interface is fetched right after creation, so tests
    // that set a role afterwards rely on it being read on each query.
    QAccessibleInterface* create(CBitmapBtn& button, QStringView key, bool caption) {
        CreateSkinButton(button, documents, u"S", key, {}, &window, caption);
        return QAccessible::queryAccessibleInterface(&button);
    }

    test::SkinFolder folder;
    // The BARE row carries an extra TRUE field and has no string entry. The tests expect it to act
    // as a toggle and to be named by its tooltip alone.
    SkinDocuments documents = folder.documents(
        {}, {{{u"S", u"CAPTIONED"}, u"x,1,1,40,20,Caption tip,"},
             {{u"S", u"PICTURE"}, u"x,50,1,40,20,Picture tip,"},
             {{u"S", u"BARE"}, u"x,100,1,40,20,TRUE,Only the tip,"}},
        {{{u"S", u"CAPTIONED"}, u"&Export"}, {{u"S", u"PICTURE"}, u"Apply"}});
    test::RecordingWindow window;
};

TEST_F(DescribedButton, NamesComeFromTheCaptionThePurposeOrTheTooltip) {
    struct Case {
        const char16_t* key;
        bool caption;
        AccessRole role;
        QAccessible::Role expectedRole;
        const char* name;
        const char* value;
    };
    // Automatic gives Button, or CheckBox for the BARE toggle. The name is the string text without
    // its mnemonic mark, and the tooltip only when no string exists. ComboBox swaps the two: the
    // tooltip becomes the name and the caption the value.
    const std::vector<Case> cases{
        {u"CAPTIONED", true, AccessRole::Automatic, QAccessible::Button, "Export", ""},
        {u"PICTURE", false, AccessRole::Automatic, QAccessible::Button, "Apply", ""},
        {u"BARE", false, AccessRole::Automatic, QAccessible::CheckBox, "Only the tip", ""},
        {u"PICTURE", false, AccessRole::PageTab, QAccessible::PageTab, "Apply", ""},
        {u"CAPTIONED", true, AccessRole::StaticText, QAccessible::StaticText, "Export", ""},
        {u"CAPTIONED", true, AccessRole::ComboBox, QAccessible::ComboBox, "Caption tip", "Export"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(c.role)));
        CBitmapBtn button;
        QAccessibleInterface* described = create(button, c.key, c.caption);
        // This runs after the interface is obtained, so the expected role shows that the interface
        // reads the role when asked rather than at creation.
        button.SetAccessRole(c.role);
        ASSERT_NE(described, nullptr);
        EXPECT_EQ(described->role(), c.expectedRole);
        EXPECT_EQ(described->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(described->text(QAccessible::Value), QString::fromUtf8(c.value));
        // StaticText is the one role in the table whose button reports not focusable.
        EXPECT_EQ(described->state().focusable, c.role != AccessRole::StaticText);
    }
}

TEST_F(DescribedButton, RadioGroupsAndTogglesReportTheirCheckedState) {
    std::array<CBitmapBtn, 3> group;
    std::vector<CBitmapBtn*> members;
    for (auto& button : group) {
        create(button, u"PICTURE", false);
        members.push_back(&button);
    }
    // Only the handle of group[1] is selected. Each member still reports RadioButton and
    // checkable, and only that one reports checked.
    SelectInGroup(platform::handleOf(&group[1]), members);
    for (std::size_t i = 0; i < group.size(); ++i) {
        QAccessibleInterface* described = QAccessible::queryAccessibleInterface(&group[i]);
        EXPECT_EQ(described->role(), QAccessible::RadioButton);
        EXPECT_TRUE(described->state().checkable);
        EXPECT_EQ(described->state().checked, i == 1);
    }

    CBitmapBtn toggle;
    QAccessibleInterface* described = create(toggle, u"BARE", false);
    EXPECT_FALSE(described->state().checked);
    // The press flips checked at once, but the command is posted, so it is seen only after
    // deliverPosted.
    described->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(toggle.checked);
    EXPECT_TRUE(described->state().checked);
    window.deliverPosted();
    const auto commands = window.withNumber(msg::kCommand);
    ASSERT_EQ(commands.size(), 1U);
    EXPECT_EQ(commands.front().wParam, msg::kToggleReleased);

    // Once disabled, the button offers no actions and reports the disabled state.
    toggle.setEnabled(false);
    EXPECT_TRUE(described->actionInterface()->actionNames().isEmpty());
    EXPECT_TRUE(described->state().disabled);
}

}  // namespace
}  // namespace zr::skin
