/*
 * Tests SkinWindow. It reads a section's mask, normal and over pictures from the skin folder and
 * sizes the widget to the normal picture. Unless Shape::None is given, it also fixes the widget's
 * minimum and maximum size to the picture and cuts the widget to the mask region. The returned
 * WindowSkin holds the pictures, and buttonImages points each button state at one of them.
 */
#include "config/skin/skin_window.hpp"

#include "skin_fixture.hpp"

#include <gtest/gtest.h>


namespace zr::skin {
namespace {

class SkinWindowTest : public ::testing::Test {
protected:
    SkinWindowTest() {
        // The black block covers x 5 to 49 and y 10 to 29, which is QRegion(5, 10, 45, 20).
        QImage mask = test::filled(60, 40, 0xFFFFFFFF);
        for (int y = 10; y < 30; ++y)
            for (int x = 5; x < 50; ++x) mask.setPixel(x, y, 0xFF000000);
        folder.save("mask.bmp", mask);
        folder.save("normal.bmp", test::filled(60, 40, 0xFF203040));
        folder.save("over.jpg", test::filled(60, 40, 0xFF808080));
    }

    SkinDocuments documents(const char16_t* maskName) const {
        return folder.documents({{{u"DLG", u"MAIN_MASK"}, maskName},
                                 {{u"DLG", u"MAIN_NORMAL"}, u"NORMAL.BMP"},  // found without regard to case
                                 {{u"DLG", u"MAIN_OVER"}, u"over.jpg"}},
                                {});
    }

    test::SkinFolder folder;
};

TEST_F(SkinWindowTest, TakesShapeBackgroundsAndSizeFromItsSection) {
    QWidget window;
    const WindowSkin skin = SkinWindow(window, documents(u"mask.bmp"), u"DLG");
    EXPECT_EQ(window.geometry(), QRect(0, 0, 60, 40));
    // An empty XOR means the mask equals the black block exactly.
    EXPECT_TRUE(window.mask().xored(QRegion(5, 10, 45, 20)).isEmpty());
    EXPECT_EQ(skin.normal.pixel(0, 0), 0xFF203040u);
    EXPECT_EQ(skin.over.size(), QSize(60, 40));
    // Normal and disabled both point at the normal picture, and hover and pressed both point at
    // the over picture. The unused state has no picture.
    const ImageSet images = skin.buttonImages();
    EXPECT_EQ(images.normal, &skin.normal);
    EXPECT_EQ(images.unused, nullptr);
    EXPECT_EQ(images.hover, &skin.over);
    EXPECT_EQ(images.pressed, &skin.over);
    EXPECT_EQ(images.disabled, &skin.normal);
}

// Tiling desktops float a window whose smallest and largest sizes agree; a
// page inside a window keeps what its window gives it.
TEST_F(SkinWindowTest, AWindowHasItsPicturesSizeOnlyAndAPageInsideItIsNotHeld) {
    QWidget window;
    SkinWindow(window, documents(u"mask.bmp"), u"DLG");
    EXPECT_EQ(window.minimumSize(), QSize(60, 40));
    EXPECT_EQ(window.maximumSize(), QSize(60, 40));
    // Offscreen, nothing composites the window: its shape alone cuts it.
    EXPECT_FALSE(window.testAttribute(Qt::WA_TranslucentBackground));

    QWidget page(&window);
    // Shape::None still resizes the page to the picture, but it sets neither a shape nor size
    // limits.
    SkinWindow(page, documents(u"mask.bmp"), u"DLG", Shape::None);
    EXPECT_EQ(page.size(), QSize(60, 40));
    EXPECT_EQ(page.minimumSize(), QSize(0, 0));
    EXPECT_EQ(page.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(SkinWindowTest, AMaskThatGivesNoShapeSaysErrorAndLeavesTheWindowRectangular) {
    QWidget window;
    QString said;
    test::answerNextMessageBox(said);
    // nothing.bmp does not exist, so one message box reading "error" appears. The window stays
    // unmasked but still takes the normal picture's size.
    const WindowSkin skin = SkinWindow(window, documents(u"nothing.bmp"), u"DLG");
    EXPECT_EQ(said, "error");
    EXPECT_TRUE(window.mask().isEmpty());
    EXPECT_EQ(window.geometry(), QRect(0, 0, 60, 40));

    // Child pages have no shape of their own and never ask for one.
    QWidget page;
    SkinWindow(page, documents(u"nothing.bmp"), u"DLG", Shape::None);
    EXPECT_EQ(page.size(), QSize(60, 40));
}

TEST_F(SkinWindowTest, MissingPicturesLeaveAnEmptyWindowWithoutCrashing) {
    QWidget window;
    // With no entries at all, the normal picture stays null and the window keeps a size of 0 by 0.
    const WindowSkin skin = SkinWindow(window, folder.documents({}, {}), u"NOWHERE", Shape::None);
    EXPECT_TRUE(skin.normal.isNull());
    EXPECT_EQ(window.size(), QSize(0, 0));
}

}  // namespace
}  // namespace zr::skin
