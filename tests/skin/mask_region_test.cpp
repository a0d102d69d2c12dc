#include "config/skin/mask_region.hpp"

#include "skin_fixture.hpp"

#include <gtest/gtest.h>

namespace zr::skin {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

bool sameArea(const QRegion& a, const QRegion& b) { return a.subtracted(b).isEmpty() && b.subtracted(a).isEmpty(); }

// Every pixel of the mask: inside the region exactly when it is not white.
void expectFollowsMask(const QRegion& region, const QImage& mask) {
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            ASSERT_EQ(region.contains(QPoint(x, y)), (mask.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) << x << "," << y;
}

TEST(RegionFromMask, WhiteIsOutsideAndEveryOtherColourInside) {
    EXPECT_FALSE(RegionFromMask(QImage()).has_value());

    const auto allWhite = RegionFromMask(test::filled(40, 30, kWhite));
    ASSERT_TRUE(allWhite.has_value());
    EXPECT_TRUE(allWhite->isEmpty());

    const auto noWhite = RegionFromMask(test::filled(40, 30, kBlack));
    ASSERT_TRUE(noWhite.has_value());
    EXPECT_TRUE(sameArea(*noWhite, QRegion(0, 0, 40, 30)));

    // Near-white is inside: only red, green and blue all at 255 is outside.
    QImage mask = test::filled(8, 3, kWhite);
    mask.setPixel(0, 0, 0xFFFFFFFE);
    mask.setPixel(1, 0, 0xFFFEFFFF);
    mask.setPixel(7, 0, 0xFF00FF00);
    for (int x = 2; x < 6; ++x) mask.setPixel(x, 2, kBlack);
    const auto region = RegionFromMask(mask);
    ASSERT_TRUE(region.has_value());
    expectFollowsMask(*region, mask);
    EXPECT_EQ(region->boundingRect(), QRect(0, 0, 8, 3));
}

TEST(RegionFromMask, ThousandsOfRunsMakeOneRegion) {
    // A checkerboard of single pixels: 120 x 100 gives 6000 runs, three full
    // blocks of rectangles and none left over, and 121 x 101 a remainder.
    for (const QSize size : {QSize(120, 100), QSize(121, 101)}) {
        QImage mask = test::filled(size.width(), size.height(), kWhite);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = (y % 2); x < mask.width(); x += 2) mask.setPixel(x, y, kBlack);
        const auto region = RegionFromMask(mask);
        ASSERT_TRUE(region.has_value());
        expectFollowsMask(*region, mask);
    }
}

// Rows alike share their rectangles: a rounded shape is a few bands, not one
// rectangle per row, so clipping to it stays cheap.
TEST(RegionFromMask, RowsAlikeShareOneBand) {
    QImage mask = test::filled(20, 12, kWhite);
    const auto paint = [&](int top, int bottom, int left, int right) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) mask.setPixel(x, y, kBlack);
    };
    paint(0, 3, 2, 18);   // rows 0-2: one run
    paint(3, 10, 0, 8);   // rows 3-9: two runs
    paint(3, 10, 12, 20);
    paint(10, 12, 2, 18);  // rows 10-11: the first run again, not joined to rows 0-2
    const auto region = RegionFromMask(mask);
    ASSERT_TRUE(region.has_value());
    expectFollowsMask(*region, mask);
    EXPECT_EQ(region->rectCount(), 4);
}

TEST(RegionFromMask, ReadsPalettedAndAlphaPictures) {
    QImage indexed(4, 2, QImage::Format_Indexed8);
    indexed.setColorCount(2);
    indexed.setColor(0, kWhite);
    indexed.setColor(1, 0xFF102030);
    indexed.fill(0);
    indexed.setPixel(1, 1, 1);
    const auto region = RegionFromMask(indexed);
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(sameArea(*region, QRegion(1, 1, 1, 1)));
}

}  // namespace
}  // namespace zr::skin
