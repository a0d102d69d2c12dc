/*
 * Drives the custom-light page beside a keyboard picture whose key clicks are reported to the
 * page. SetLightBlock hands the page the block to edit, and setKeyboard shows that block's chosen
 * pattern as checked keys and its level as every key's light. Record decides whether key clicks
 * write into the chosen pattern. Choosing an item through the fixture's menu message switches the
 * pattern or the level. After each step the tests check the block, the keys and the button texts.
 */
#include "config/pages/light_option_dlg.hpp"

#include "core/display_names.hpp"
#include "pages/lighting_page_fixture.hpp"

#include <QTest>

#include <cstring>

#include <gtest/gtest.h>

namespace zr::config {
namespace {

class LightOptionDlgTest : public test::LightingPageTest<CLightOptionDlg> {
protected:
    // Key clicks notify the page through this pointer; without it clickKey would leave the block
    // as it was.
    LightOptionDlgTest() { keyboard.notifyWindow = &page; }

    void clickKey(int index) {
        QTest::mouseClick(&keyboard.key(index), Qt::LeftButton, {}, QPoint(4, 4));
        // The key's notice to the page is posted, not sent, so it is delivered here before the
        // test looks at the block or the keys.
        QCoreApplication::sendPostedEvents(&page, platform::MessageEvent::kType);
    }
    void clickRecord() { QTest::mouseClick(&page.recordButton(), Qt::LeftButton, {}, QPoint(5, 5)); }
    QString text(QStringView key) { return skin.documents.string(u"LIGHT_OPTION_DLG", key); }
};

TEST_F(LightOptionDlgTest, ShowsThePatternAsCheckedKeysAndItsLevelAsEveryKeysLight) {
    // Index 1 picks pattern row 1, so key 3 is checked and key 4, set only in row 0, is not; level
    // 2 shows as 50 percent on the button and on every key.
    block().customIndex = 1;
    block().customLevel = 2;
    block().customPattern[1][3] = 1;
    block().customPattern[0][4] = 1;
    // setKeyboard enables every key again, as the check on key 9 below shows.
    keyboard.key(9).setEnabled(false);
    page.SetLightBlock(&block(), false);
    page.setKeyboard(&keyboard);

    EXPECT_TRUE(keyboard.key(3).checked);
    EXPECT_FALSE(keyboard.key(4).checked);
    EXPECT_EQ(checkedKeys(), std::vector<int>{3});
    for (int i = 0; i < kKeyCount; ++i) ASSERT_EQ(keyboard.key(i).lightLevel, 50);
    EXPECT_TRUE(keyboard.key(9).isEnabled());
    EXPECT_EQ(page.modeButton().GetText(), text(u"MODE_CM2"));
    EXPECT_EQ(page.lightButton().GetText(), text(u"PERCENT_50"));
    EXPECT_EQ(page.recordButton().GetText(), text(u"BTN_RECORD"));
}

TEST_F(LightOptionDlgTest, RecordingOnCm2NeverTouchesCm1) {
    block().customIndex = 1;
    block().customPattern[0][0] = 1;
    page.SetLightBlock(&block(), false);
    page.setKeyboard(&keyboard);

    clickKey(0);
    EXPECT_EQ(block().customPattern[1][0], 0) << "clicks while not recording are ignored";

    // Only while recording do clicks toggle the chosen row's bit and the key's check; row 0 stays
    // as it was.
    clickRecord();
    ASSERT_TRUE(page.recording());
    EXPECT_EQ(page.recordButton().GetText(), text(u"BTN_STOP"));
    clickKey(0);
    EXPECT_EQ(block().customPattern[1][0], 1);
    EXPECT_TRUE(keyboard.key(0).checked);
    clickKey(0);
    EXPECT_EQ(block().customPattern[1][0], 0);
    EXPECT_FALSE(keyboard.key(0).checked);
    EXPECT_EQ(block().customPattern[0][0], 1);
}

TEST_F(LightOptionDlgTest, ChoosingAPatternStopsRecordingAndShowsThatPattern) {
    block().customIndex = 1;
    block().customPattern[0][20] = 1;
    page.SetLightBlock(&block(), false);
    page.setKeyboard(&keyboard);
    clickRecord();
    choose(kDisplayPatternCm1);
    EXPECT_EQ(block().customIndex, 0);
    EXPECT_FALSE(page.recording());
    EXPECT_EQ(page.recordButton().GetText(), text(u"BTN_RECORD"));
    EXPECT_TRUE(keyboard.key(20).checked);
    EXPECT_EQ(page.modeButton().GetText(), text(u"MODE_CM1"));
}

TEST_F(LightOptionDlgTest, TheBrightnessListOffersFourLevelsAndShowsTheFifth) {
    block().customLevel = 4;  // only the keyboard can set it
    page.SetLightBlock(&block(), false);
    page.setKeyboard(&keyboard);
    // Level 4 shows as 100 percent on the button and on the keys, though the list below does not
    // offer it.
    EXPECT_EQ(page.lightButton().GetText(), text(u"PERCENT_100"));
    EXPECT_EQ(keyboard.key(50).lightLevel, 100);

    QTest::mouseClick(&page.lightButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(skin.menus.menu(), nullptr);
    const auto& items = skin.menus.menu()->items();
    ASSERT_EQ(items.size(), 4u);
    // The list holds ids 12289 to 12292 and ends at 75 percent; choosing 12291 sets level 2,
    // closes the list and relights every key at 50.
    EXPECT_EQ(items[0].id, 12289u);
    EXPECT_EQ(items[3].id, 12292u);
    EXPECT_EQ(items[3].text, text(u"PERCENT_75"));

    choose(12291);
    EXPECT_EQ(skin.menus.menu(), nullptr);
    EXPECT_EQ(block().customLevel, 2);
    EXPECT_EQ(keyboard.key(50).lightLevel, 50);
    EXPECT_EQ(page.lightButton().GetText(), text(u"PERCENT_50"));
}

TEST_F(LightOptionDlgTest, ThePatternListOpensUnderItsButton) {
    page.SetLightBlock(&block(), false);
    QTest::mouseClick(&page.modeButton(), Qt::LeftButton, {}, QPoint(5, 5));
    skin::CBmpMenu* menu = skin.menus.menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items().size(), 2u);
    EXPECT_EQ(menu->items()[1].id, 8194u);
    // The list is placed 2 pixels left of the button's corner and its top 4 pixels above the
    // button's bottom edge.
    const QPoint corner = page.modeButton().mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(menu->x, corner.x() - 2);
    EXPECT_EQ(menu->y, corner.y() + page.modeButton().height() - 4);
    EXPECT_EQ(menu->itemHeight, 25);
    EXPECT_EQ(menu->textMargin, 22);
}

// An edited settings file can name a third pattern or a sixth level.
TEST_F(LightOptionDlgTest, OutOfRangeIndexAndLevelStayInsideTheTables) {
    block().customIndex = 7;
    block().customLevel = 200;
    block().customPattern[0][1] = 1;
    page.SetLightBlock(&block(), false);
    page.setKeyboard(&keyboard);
    // Index 7 selects no row, so no key is checked and the mode text is empty; level 200 is shown
    // as the highest level, 100 percent.
    EXPECT_TRUE(checkedKeys().empty());
    EXPECT_TRUE(page.modeButton().GetText().isEmpty());
    EXPECT_EQ(page.lightButton().GetText(), text(u"PERCENT_100"));
    EXPECT_EQ(keyboard.key(1).lightLevel, 100);

    clickRecord();
    // With no valid row, a click while recording leaves every byte of the block unchanged.
    const LightBlock before = block();
    clickKey(1);
    EXPECT_EQ(std::memcmp(&before, &block(), sizeof before), 0);

    // Choosing the second pattern item brings the index back inside the table.
    choose(kDisplayPatternCm1 + 1);
    EXPECT_EQ(block().customIndex, 1);
}

TEST_F(LightOptionDlgTest, GivingUpThePictureStopsRecording) {
    page.SetLightBlock(&block(), false);
    page.setKeyboard(&keyboard);
    clickRecord();
    // Taking the keyboard away also ends recording.
    page.setKeyboard(nullptr);
    EXPECT_FALSE(page.recording());
    EXPECT_EQ(page.keyboard(), nullptr);
}

}  // namespace
}  // namespace zr::config
