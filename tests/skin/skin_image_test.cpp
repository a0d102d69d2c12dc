/*
 * Tests LoadSkinImage and CutImage. LoadSkinImage decodes BMP and JPEG into RGB32 and reports the
 * size, and on any failure it leaves both the target picture and the size untouched. CutImage
 * copies a rectangle, filling the part outside the source with black, and does nothing without a
 * source.
 */
#include "config/skin/skin_image.hpp"

#include "skin_fixture.hpp"

#include <gtest/gtest.h>

namespace zr::skin {
namespace {

TEST(LoadSkinImage, DecodesBmpAndJpegAndGivesTheSize) {
    const test::SkinFolder folder;
    // Red is x * 8, so pixel (10, 5) should read 80. The tolerance of 12 absorbs JPEG loss.
    QImage gradient(30, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) gradient.setPixel(x, y, qRgb(x * 8, y * 12, 100));

    for (const char* name : {"picture.bmp", "picture.jpg"}) {
        const auto path = folder.save(name, gradient);
        QImage loaded;
        QSize size;
        ASSERT_TRUE(LoadSkinImage(path, loaded, &size)) << name;
        EXPECT_EQ(size, QSize(30, 20));
        EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
        EXPECT_NEAR(qRed(loaded.pixel(10, 5)), 80, 12) << name;
    }
    // The content decides, not the name: a BMP under a .jpg name still loads.
    const auto bmp = folder.save("real.bmp", gradient);
    // The BMP is renamed to .jpg, so loading must go by the file's content.
    std::filesystem::rename(bmp, folder.path() / "skins" / "named.jpg");
    QImage renamed;
    EXPECT_TRUE(LoadSkinImage(folder.path() / "skins" / "named.jpg", renamed));
}

TEST(LoadSkinImage, AFileThatCannotBeReadKeepsThePreviousPicture) {
    const test::SkinFolder folder;
    QImage image = test::filled(3, 3, 0xFF112233);
    // The size starts at (-1, -1) so that any write on the failing paths shows. The failures are a
    // missing file, a file with a BM header but no valid picture, and a folder.
    QSize size(-1, -1);
    EXPECT_FALSE(LoadSkinImage(folder.path() / "skins" / "missing.bmp", image, &size));
    test::writeBytes(folder.path() / "skins" / "broken.bmp", "BM not a picture");
    EXPECT_FALSE(LoadSkinImage(folder.path() / "skins" / "broken.bmp", image, &size));
    EXPECT_FALSE(LoadSkinImage(folder.path() / "skins", image, &size));
    EXPECT_EQ(image.pixel(1, 1), 0xFF112233u);
    EXPECT_EQ(size, QSize(-1, -1));
}

TEST(CutImage, CopiesTheRectanglePixelForPixel) {
    QImage source(10, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) source.setPixel(x, y, qRgb(x, y, 7));
    QImage piece;
    // The piece starts at source (3, 4), so piece (0, 0) holds qRgb(3, 4, 7) and piece (4, 1)
    // holds the source's (7, 5).
    CutImage(piece, source, QRect(3, 4, 5, 2));
    ASSERT_EQ(piece.size(), QSize(5, 2));
    EXPECT_EQ(piece.format(), QImage::Format_RGB32);
    EXPECT_EQ(piece.pixel(0, 0), qRgb(3, 4, 7));
    EXPECT_EQ(piece.pixel(4, 1), qRgb(7, 5, 7));

    // A rectangle reaching past the source: the part outside is black.
    CutImage(piece, source, QRect(8, 8, 4, 4));
    // The rectangle covers source 8..11. Piece (1, 1) is source (9, 9), while piece (3, 3) would
    // be source (11, 11), outside the 10 by 10 picture, so it is black.
    ASSERT_EQ(piece.size(), QSize(4, 4));
    EXPECT_EQ(piece.pixel(1, 1), qRgb(9, 9, 7));
    EXPECT_EQ(piece.pixel(3, 3), qRgb(0, 0, 0));

    // No source picture: the target stays as it was.
    CutImage(piece, QImage(), QRect(0, 0, 2, 2));
    EXPECT_EQ(piece.size(), QSize(4, 4));
}

}  // namespace
}  // namespace zr::skin
