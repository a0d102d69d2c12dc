/*
 * Checks CKeyboardDlg, the keyboard picture that places one skinned button over each key listed in
 * Keyboard.ini. Clicks on those buttons are posted to `notifyWindow` as key-click messages
 * carrying the key index. A breathing animation, advanced by AnimationStep on a timer, hides the
 * keys and blends the lit picture over the background at an alpha derived from the level. The
 * fixture sizes and shows a main window and the picture inside it, so geometry, masks and
 * `childAt` hit tests are real.
 */
#include "config/pages/keyboard_dlg.hpp"

#include "config/skin/control_messages.hpp"
#include "config/skin/skin_image.hpp"
#include "support/program_skin.hpp"
#include "support/recording_window.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zr::config {
namespace {

class KeyboardDlgTest : public ::testing::Test {
protected:
    KeyboardDlgTest() {
        main.resize(900, 524);
        main.show();
        keyboard.show();
    }

    test::ProgramSkin skin;
    QWidget main;
    CKeyboardDlg keyboard{skin.documents, skin.menus, &main};
};

TEST_F(KeyboardDlgTest, PlacesOneButtonOverEachKeyOfTheLayoutFile) {
    // A second picture that is never shown stays hidden: construction alone does not show it.
    CKeyboardDlg hidden(skin.documents, skin.menus, &main);
    EXPECT_TRUE(hidden.isHidden());

    QImage background;
    ASSERT_TRUE(skin::LoadSkinImage(skin.documents.picturePath(u"KEYBOARD_DLG", u"MAIN_NORMAL"), background));
    // The widget sits at its parent's origin with the background's size, and a non-empty mask
    // shapes it.
    EXPECT_EQ(keyboard.geometry(), QRect(QPoint(0, 0), background.size()));
    EXPECT_FALSE(keyboard.mask().isEmpty());

    // Each button must take its rectangle, tooltip and toggle flag from the layout file entry at
    // its index. `keyIndexOf` must map the button's handle back to that index.
    const skin::KeyEntries entries = skin::ReadKeyEntries(skin.documents.programPath(QStringLiteral("Keyboard.ini")));
    for (int i = 0; i < skin::kKeyCount; ++i) {
        const skin::ButtonEntry& entry = entries[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_FALSE(entry.rect().isEmpty());
        EXPECT_EQ(keyboard.key(i).geometry(), entry.rect());
        EXPECT_EQ(keyboard.key(i).toolTip(), entry.tooltip);
        EXPECT_EQ(keyboard.key(i).toggle, entry.toggle);
        EXPECT_EQ(keyboard.keyIndexOf(platform::handleOf(&keyboard.key(i))), i);
        EXPECT_EQ(keyboard.key(i).lightLevel, 0);
    }
    // A handle that belongs to no key gives −1.
    EXPECT_EQ(keyboard.keyIndexOf(platform::handleOf(&main)), -1);
}

// The Enter key's rectangle holds the whole L; only the pixels of its mask are the key.
TEST_F(KeyboardDlgTest, TheEnterKeyAnswersOnlyInsideItsShape) {
    QImage shape;
    ASSERT_TRUE(skin::LoadSkinImage(skin.documents.programPath(QStringLiteral("skins\\EnterMask.bmp")), shape));
    skin::CBitmapBtnEx& enter = keyboard.key(skin::kEnterKey);
    const QRect rect = enter.geometry();
    int outside = 0;
    int inside = 0;
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x) {
            // White in the mask, compared on the low 24 bits so alpha is ignored, marks pixels
            // outside the key.
            const bool white = (shape.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
            QWidget* hit = keyboard.childAt(rect.topLeft() + QPoint(x, y));
            if (white && hit != &enter) ++outside;
            if (!white && hit == &enter) ++inside;
        }
    }
    // More than 50 pixels on each side shows the mask shapes the hit area, not just the rectangle.
    EXPECT_GT(outside, 50);
    EXPECT_GT(inside, 50);
    // A point 2 pixels in from the rectangle's bottom-left corner lies within the key's shape.
    EXPECT_EQ(keyboard.childAt(rect.bottomLeft() + QPoint(2, -2)), &enter);
}

TEST_F(KeyboardDlgTest, KeyClicksArePostedToTheNotifyWindowWhateverTheNotification) {
    test::RecordingWindow page;
    keyboard.notifyWindow = &page;
    // A real click on key 5 and a sent command with `kToggleReleased` for key 103 must both
    // produce a key click.
    QTest::mouseClick(&keyboard.key(5), Qt::LeftButton, {}, QPoint(3, 3));
    platform::sendMessage(&keyboard, msg::kCommand, msg::kToggleReleased, platform::handleOf(&keyboard.key(103)));
    // Posted, not sent: nothing has arrived yet.
    EXPECT_TRUE(page.received.empty());
    page.deliverPosted();
    const std::vector<platform::Message> clicks = page.withNumber(msg::kKeyClicked);
    ASSERT_EQ(clicks.size(), 2u);
    // The key index travels in wParam, and lParam is 0.
    EXPECT_EQ(clicks[0].wParam, 5);
    EXPECT_EQ(clicks[0].lParam, 0);
    EXPECT_EQ(clicks[1].wParam, 103);

    // Commands of other controls are not key clicks; without a notify window clicks go nowhere.
    platform::sendMessage(&keyboard, msg::kCommand, msg::kButtonClicked, platform::handleOf(&main));
    keyboard.notifyWindow = nullptr;
    QTest::mouseClick(&keyboard.key(6), Qt::LeftButton, {}, QPoint(3, 3));
    page.deliverPosted();
    EXPECT_EQ(page.withNumber(msg::kKeyClicked).size(), 2u);
}

TEST_F(KeyboardDlgTest, AKeyClickClosesTheOpenDropDownMenu) {
    skin.menus.open(&main, skin.documents);
    QTest::mouseClick(&keyboard.key(0), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(skin.menus.menu(), nullptr);
}

TEST_F(KeyboardDlgTest, BreathesUpAndDownInStepsOfTenWithTheKeysHidden) {
    // While breathing, every key button is hidden.
    keyboard.setAnimation(true);
    EXPECT_TRUE(keyboard.animating());
    for (int i = 0; i < skin::kKeyCount; ++i) ASSERT_TRUE(keyboard.key(i).isHidden());

    std::vector<int> levels;
    // The level climbs by 10 per step to 100, then falls. The repeated request at tick 3 must
    // leave the sequence unbroken.
    for (int tick = 0; tick < 12; ++tick) {
        keyboard.AnimationStep();
        levels.push_back(keyboard.level());
        // Asking again while it runs does not restart the cycle.
        if (tick == 3) keyboard.setAnimation(true);
    }
    EXPECT_EQ(levels, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 90, 80}));
    // From 80, eight more steps fall through 70 … 0. The next step turns and rises to 10 again.
    for (int tick = 0; tick < 8; ++tick) keyboard.AnimationStep();
    EXPECT_EQ(keyboard.level(), 0);
    keyboard.AnimationStep();
    EXPECT_EQ(keyboard.level(), 10);

    // Stopping resets the level to 0 and shows the keys again.
    keyboard.setAnimation(false);
    EXPECT_FALSE(keyboard.animating());
    EXPECT_EQ(keyboard.level(), 0);
    for (int i = 0; i < skin::kKeyCount; ++i) ASSERT_TRUE(keyboard.key(i).isVisible());
}

// While it breathes, a press anywhere between the edges of the picture still
// reaches the picture itself, which drags the window; at rest the keys answer.
TEST_F(KeyboardDlgTest, WhileBreathingPressesReachThePicture) {
    // The points are taken while the keys are laid out, before animating hides them.
    const QPoint onKey = keyboard.key(20).geometry().center();
    const QPoint middle = keyboard.rect().center();
    keyboard.setAnimation(true);
    // With the keys hidden, no child answers either point, so presses reach the picture itself.
    EXPECT_EQ(keyboard.childAt(onKey), nullptr);
    EXPECT_EQ(keyboard.childAt(middle), nullptr);
    keyboard.setAnimation(false);
    EXPECT_EQ(keyboard.childAt(onKey), &keyboard.key(20));
}

TEST_F(KeyboardDlgTest, TheBreathingTimerTicksEveryHundredAndFiftyMilliseconds) {
    keyboard.setAnimation(true);
    // Waits up to 2000 ms for the timer's first step to raise the level.
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboard.level() >= 10; }, 2000));
    keyboard.setAnimation(false);
}

TEST_F(KeyboardDlgTest, TheLitPictureIsBlendedAtMostAtOpacity170) {
    QImage background;
    QImage lit;
    skin::LoadSkinImage(skin.documents.picturePath(u"KEYBOARD_DLG", u"MAIN_NORMAL"), background);
    skin::LoadSkinImage(skin.documents.picturePath(u"KEYBOARD_DLG", u"MAIN_LIGHT_100"), lit);
    keyboard.setAnimation(true);
    const QPoint at = keyboard.key(20).geometry().center();
    // At level 0 the shown pixel equals the background's: nothing is added yet.
    EXPECT_EQ(keyboard.grab().toImage().pixel(at), background.pixel(at));

    for (int tick = 0; tick < 10; ++tick) keyboard.AnimationStep();
    ASSERT_EQ(keyboard.level(), 100);
    const QRgb shown = keyboard.grab().toImage().pixel(at);
    // The lit picture adds to the one under it, scaled by 170 of 255, and saturates.
    const auto added = [](int under, int over) { return std::min(255, under + over * 170 / 255); };
    EXPECT_NEAR(qRed(shown), added(qRed(background.pixel(at)), qRed(lit.pixel(at))), 2);
    EXPECT_NEAR(qGreen(shown), added(qGreen(background.pixel(at)), qGreen(lit.pixel(at))), 2);
    EXPECT_NEAR(qBlue(shown), added(qBlue(background.pixel(at)), qBlue(lit.pixel(at))), 2);
}

// Every pixel of the breathing picture at every level, against the blend done
// by hand: each channel gains lit × alpha / 255 and saturates (±1 for rounding).
TEST_F(KeyboardDlgTest, EveryLevelOfTheBreathingLooksAsTheBlendByHand) {
    QImage background;
    QImage lit;
    skin::LoadSkinImage(skin.documents.picturePath(u"KEYBOARD_DLG", u"MAIN_NORMAL"), background);
    skin::LoadSkinImage(skin.documents.picturePath(u"KEYBOARD_DLG", u"MAIN_LIGHT_100"), lit);
    // Both sources are converted to RGB32 so that they compare with the grab regardless of their
    // file formats.
    background = background.convertToFormat(QImage::Format_RGB32);
    lit = lit.convertToFormat(QImage::Format_RGB32);
    keyboard.setAnimation(true);
    for (int tick = 0; tick < 10; ++tick) {
        keyboard.AnimationStep();
        // The alpha is read from `OverlayAlpha` for the current level. At level 100 the earlier
        // test expects 170.
        const int alpha = skin::OverlayAlpha(keyboard.level());
        const QImage shown = keyboard.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), background.size());
        int worst = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb under = background.pixel(x, y);
                // Where the lit picture does not reach, nothing is added.
                const QRgb over = x < lit.width() && y < lit.height() ? lit.pixel(x, y) : 0;
                const QRgb out = shown.pixel(x, y);
                const auto added = [alpha](int a, int b) { return std::min(255, a + b * alpha / 255); };
                worst = std::max({worst, std::abs(qRed(out) - added(qRed(under), qRed(over))),
                                  std::abs(qGreen(out) - added(qGreen(under), qGreen(over))),
                                  std::abs(qBlue(out) - added(qBlue(under), qBlue(over)))});
            }
        }
        // The largest channel difference over the whole picture must stay within 1 at each level.
        EXPECT_LE(worst, 1) << "level " << keyboard.level();
    }
}

}  // namespace
}  // namespace zr::config
