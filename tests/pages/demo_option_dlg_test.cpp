/*
 * Drives CDemoOptionDlg through the lighting page fixture. `take()` stores an effect number in the
 * light block, then hands the page that block and the keyboard picture. `choose()` comes from the
 * fixture and picks menu items, whose ids are `kDisplayEffectDefault` plus an effect number for
 * effects. The tests cover the snake-shaped chase and its timer, the breathing animation, the
 * three levelled effects and their brightness menu, and how an effect number beyond the known ones
 * is handled.
 */
#include "config/pages/demo_option_dlg.hpp"

#include "core/display_names.hpp"
#include "pages/lighting_page_fixture.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zr::config {
namespace {

class DemoOptionDlgTest : public test::LightingPageTest<CDemoOptionDlg> {
protected:
    // The effect is stored as the block's byte, then the block and the picture are bound in that
    // order. After these two calls the effect is already applied, as the chase and breathing tests
    // expect.
    void take(int effect) {
        block().effectMode = static_cast<std::uint8_t>(effect);
        page.SetLightBlock(&block(), true);
        page.setKeyboard(&keyboard);
    }
    // Reads a string from the skin's documents by section and key, so expected labels come from
    // the table and are not hard-coded.
    QString text(QStringView section, QStringView key) { return skin.documents.string(section, key); }
};

TEST_F(DemoOptionDlgTest, TheChaseRunsAlongTheRowsLikeASnake) {
    // ChaseOrder maps a position to a key index. Putting it into a set and getting `kKeyCount`
    // entries shows that no key is visited twice.
    const auto& order = CDemoOptionDlg::ChaseOrder();
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), std::size_t{kKeyCount});
    // A worked trace of the snake. Positions 0–15 run forward, position 16 jumps to key 37 and
    // position 37 to key 16, so that row runs backwards. Forward order resumes at 38, and the last
    // row is reversed again: position 91 holds key 103 and position 103 holds key 91.
    EXPECT_EQ(order[15], 15);
    EXPECT_EQ(order[16], 37);
    EXPECT_EQ(order[37], 16);
    EXPECT_EQ(order[38], 38);
    EXPECT_EQ(order[90], 90);
    EXPECT_EQ(order[91], 103);
    EXPECT_EQ(order[103], 91);
}

TEST_F(DemoOptionDlgTest, TheChaseWrapsFromTheLastKeyToTheFirst) {
    take(CDemoOptionDlg::kChase);
    EXPECT_TRUE(page.chaseRunning());
    // The chase starts at position 0, with only key 0 checked.
    EXPECT_EQ(checkedKeys(), std::vector<int>{0});
    // After `kKeyCount` − 1 steps the chase sits at the last position, whose key is 91 in the
    // reversed last row.
    for (int step = 0; step < kKeyCount - 1; ++step) page.ChaseStep();
    EXPECT_EQ(checkedKeys(), std::vector<int>{91});
    // One more step wraps the position back to 0, not past the end of the order.
    page.ChaseStep();
    EXPECT_EQ(page.chasePosition(), 0);
    EXPECT_EQ(checkedKeys(), std::vector<int>{0});

    // The timer drives the same steps.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.chasePosition() > 0; }, 2000));
    EXPECT_EQ(checkedKeys().size(), 1u);
}

TEST_F(DemoOptionDlgTest, LeavingTheChaseStopsItAndLeavesNoKeyChecked) {
    take(CDemoOptionDlg::kChase);
    page.ChaseStep();
    // Choosing the default effect item stores effect 0, stops the chase timer and unchecks every
    // key.
    choose(kDisplayEffectDefault);
    EXPECT_EQ(block().effectMode, 0);
    EXPECT_FALSE(page.chaseRunning());
    EXPECT_TRUE(checkedKeys().empty());
}

TEST_F(DemoOptionDlgTest, AChaseTickWithoutThePictureStopsTheTimer) {
    take(CDemoOptionDlg::kChase);
    // With the picture withdrawn, the next step has no keys to light, so it stops the timer.
    page.setKeyboard(nullptr);
    page.ChaseStep();
    EXPECT_FALSE(page.chaseRunning());
}

TEST_F(DemoOptionDlgTest, BreathingStopsWithAnotherEffectAndWhenThePageIsLeft) {
    // Breathing animates the picture instead of lighting keys. The brightness button is disabled
    // and shows the 0% label, and every key's level stays 0.
    take(CDemoOptionDlg::kBreathing);
    EXPECT_TRUE(keyboard.animating());
    EXPECT_FALSE(page.lightButton().isEnabled());
    EXPECT_EQ(page.lightButton().GetText(), text(u"LIGHT_OPTION_DLG", u"PERCENT_0"));
    for (int i = 0; i < kKeyCount; ++i) ASSERT_EQ(keyboard.key(i).lightLevel, 0);
    // The item for effect 1 replaces breathing and stops the animation.
    choose(kDisplayEffectDefault + 1);
    EXPECT_FALSE(keyboard.animating());

    choose(kDisplayEffectDefault + CDemoOptionDlg::kBreathing);
    ASSERT_TRUE(keyboard.animating());
    // Withdrawing the picture also stops the animation.
    page.setKeyboard(nullptr);
    EXPECT_FALSE(keyboard.animating());
}

TEST_F(DemoOptionDlgTest, EachLevelledEffectSetsEveryKeysLightAndHoverFlags) {
    const struct {
        int effect;
        bool onHover;
        bool inverted;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    // Each levelled effect gets a different stored level, so each case proves it reads its own
    // slot. The keys should then read 1 × 25 = 25, 2 × 25 = 50 and 4 × 25 = 100.
    block().effectLevel[0] = 1;
    block().effectLevel[1] = 2;
    block().effectLevel[2] = 4;
    take(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        choose(kDisplayEffectDefault + c.effect);
        EXPECT_TRUE(page.lightButton().isEnabled());
        for (int i = 0; i < kKeyCount; ++i) {
            // For example, effect 2 with stored level 4 lights every key at 100, not on hover and
            // not inverted.
            ASSERT_EQ(keyboard.key(i).lightLevel, block().effectLevel[c.effect] * 25);
            ASSERT_EQ(keyboard.key(i).lightOnHover, c.onHover);
            ASSERT_EQ(keyboard.key(i).hoverInverted, c.inverted);
        }
    }
    // The last effect chosen was 2, so the mode button shows the MODE_SEL_2 text.
    EXPECT_EQ(page.modeButton().GetText(), text(u"DEMO_OPTION_DLG", u"MODE_SEL_2"));
}

TEST_F(DemoOptionDlgTest, ABrightnessChoiceIsStoredForTheShownEffect) {
    take(2);
    // For a levelled effect the brightness button opens a menu of four items, the first with id
    // 12290.
    QTest::mouseClick(&page.lightButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(skin.menus.menu(), nullptr);
    ASSERT_EQ(skin.menus.menu()->items().size(), 4u);
    EXPECT_EQ(skin.menus.menu()->items()[0].id, 12290u);
    // Choosing 12292 stores level 3 in the slot of the shown effect 2. Each key then lights at 3 ×
    // 25 = 75, and the button shows the PERCENT_75 label.
    choose(12292);
    EXPECT_EQ(block().effectLevel[2], 3);
    EXPECT_EQ(keyboard.key(30).lightLevel, 75);
    EXPECT_EQ(page.lightButton().GetText(), text(u"LIGHT_OPTION_DLG", u"PERCENT_75"));
}

TEST_F(DemoOptionDlgTest, GivingUpThePictureClearsTheHoverFlags) {
    take(1);
    page.setKeyboard(nullptr);
    for (int i = 0; i < kKeyCount; ++i) {
        ASSERT_FALSE(keyboard.key(i).lightOnHover);
        ASSERT_FALSE(keyboard.key(i).hoverInverted);
    }
}

// An edited settings file can name a sixth effect: it shows no name and lights nothing.
TEST_F(DemoOptionDlgTest, AnEffectBeyondTheFiveIndexesNoTable) {
    // Effect 9 has no entry in any table. The mode name is empty, brightness is disabled, nothing
    // lights, animates or chases, and a later brightness choice leaves the stored effect at 9.
    take(9);
    EXPECT_TRUE(page.modeButton().GetText().isEmpty());
    EXPECT_FALSE(page.lightButton().isEnabled());
    EXPECT_EQ(keyboard.key(0).lightLevel, 0);
    EXPECT_FALSE(keyboard.animating());
    EXPECT_FALSE(page.chaseRunning());
    choose(12293);
    EXPECT_EQ(block().effectMode, 9);
}

}  // namespace
}  // namespace zr::config
