/*
 * Tests the font settings read from the skin's GLOBAL section and the functions that draw
 * string-table captions inside a button entry's rectangle. The drawing tests share a 200 by 80
 * entry, PAGE/CAPTION. They paint white text on black and then count lit bands of rows or coloured
 * pixels instead of comparing exact images, so the checks do not depend on glyph shapes.
 */
#include "config/skin/captions.hpp"
#include "config/skin/skin_fonts.hpp"

#include "skin_fixture.hpp"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

namespace zr::skin {
namespace {

using test::DocumentMap;

const DocumentMap kCaptionButtons = {{{u"PAGE", u"CAPTION"}, u"X,0,0,200,80,,"}};

// The bands of rows that hold any lit pixel: one per line of text.
int textLines(const QImage& image) {
    // A line is counted each time a lit row follows an unlit one; a row is lit when any pixel's
    // grey value is above 100, and the inner loop stops at the first such pixel.
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        bool lit = false;
        for (int x = 0; x < image.width() && !lit; ++x) lit = qGray(image.pixel(x, y)) > 100;
        if (lit && !inLine) ++lines;
        inLine = lit;
    }
    return lines;
}

// Draws centred text through DrawTextInEntry with the plain caption font fixed at 14 pixels, on a
// black image the size of the entry.
QImage drawn(const SkinDocuments& documents, const QString& text) {
    QImage image = test::filled(200, 80, 0xFF000000);
    QPainter painter(&image);
    QFont font = PlainCaptionFont(documents);
    font.setPixelSize(14);
    DrawTextInEntry(painter, Qt::white, font, text, documents, u"PAGE", u"CAPTION", kAlignCentre);
    return image;
}

TEST(SkinFonts, SettingsOfGlobalWithTheirDefaults) {
    const test::SkinFolder folder;
    const SkinDocuments empty = folder.documents({}, {});
    EXPECT_EQ(SkinFontFamily(empty), "Arial");
    EXPECT_EQ(GlowCaptionSize(empty), 12);
    // With no GLOBAL settings the plain font is 7 points, and the second argument adds points: 1
    // gives 8.
    EXPECT_EQ(PlainCaptionFont(empty).pointSize(), 7);
    EXPECT_EQ(PlainCaptionFont(empty, 1).pointSize(), 8);

    const SkinDocuments unknownFace = folder.documents(
        {}, {}, {{{u"GLOBAL", u"FONT"}, u"No Such Face 440"}, {{u"GLOBAL", u"FONT_SIZE2"}, u"9"}, {{u"GLOBAL", u"FONT_SIZE"}, u"15"}});
    EXPECT_EQ(SkinFontFamily(unknownFace), "Arial");
    // FONT_SIZE2 sets the plain size (9 plus 1 is 10), FONT_SIZE sets the glow size, and an
    // unknown face falls back to Arial.
    EXPECT_EQ(PlainCaptionFont(unknownFace, 1).pointSize(), 10);
    EXPECT_EQ(GlowCaptionSize(unknownFace), 15);

    const SkinDocuments known = folder.documents({}, {}, {{{u"GLOBAL", u"FONT"}, u"Liberation Sans"}});
    EXPECT_EQ(SkinFontFamily(known), "Liberation Sans");

    // Sizes that would draw no text at all fall back to the defaults.
    const SkinDocuments unusable =
        folder.documents({}, {}, {{{u"GLOBAL", u"FONT_SIZE2"}, u"0"}, {{u"GLOBAL", u"FONT_SIZE"}, u"big"}});
    EXPECT_EQ(PlainCaptionFont(unusable).pointSize(), 7);
    EXPECT_EQ(GlowCaptionSize(unusable), 12);
}

TEST(SkinFonts, APositiveHeightIsTheCellOfTheFontAndANegativeOneItsEm) {
    for (const int height : {9, 12, 14, 16, 20, 27}) {
        SCOPED_TRACE(height);
        QFont font(QStringLiteral("Liberation Sans"));
        // For each height the loop proves both halves: the chosen pixel size has a line height
        // that fits, and one pixel more does not.
        SetFontHeight(font, height);
        EXPECT_LE(QFontMetrics(font).height(), height);
        QFont larger(font);
        larger.setPixelSize(font.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(larger).height(), height) << "the largest size whose cell fits";
    }
    QFont cell(QStringLiteral("Liberation Sans"));
    SetFontHeight(cell, 14);
    // At 14 the cell, ascent plus descent, matches exactly; a negative height is taken as the
    // pixel size itself.
    EXPECT_EQ(QFontMetrics(cell).ascent() + QFontMetrics(cell).descent(), 14);
    QFont em(QStringLiteral("Liberation Sans"));
    SetFontHeight(em, -14);
    EXPECT_EQ(em.pixelSize(), 14);
}

TEST(DrawTextInEntry, LiteralBackslashRBackslashNBreaksTheLine) {
    const test::SkinFolder folder;
    const SkinDocuments documents = folder.documents({}, kCaptionButtons);
    EXPECT_EQ(textLines(drawn(documents, QStringLiteral("ONE TWO"))), 1);
    EXPECT_EQ(textLines(drawn(documents, QStringLiteral("ONE\\r\\nTWO"))), 2);
    // Only the four-character sequence backslash, r, backslash, n becomes a newline; a lone
    // backslash n is left as typed.
    EXPECT_EQ(CaptionLines(QStringLiteral("a\\r\\nb\\nc\\r\\n")), QStringLiteral("a\nb\\nc\n"));
}

TEST(DrawCaption, DrawsTheStringTableTextAndNothingForAMissingKey) {
    const test::SkinFolder folder;
    const SkinDocuments documents = folder.documents({}, kCaptionButtons, {{{u"PAGE", u"CAPTION"}, u"A\\r\\nB\\r\\nC"}});
    QImage image = test::filled(200, 80, 0xFF000000);
    {
        QPainter painter(&image);
        // The two escaped breaks give three lines; the 3 is the extra-points argument.
        DrawCaption(painter, Qt::white, PlainCaptionFont(documents, 3), documents, u"PAGE", u"CAPTION", kAlignNear);
    }
    EXPECT_EQ(textLines(image), 3);

    QImage blank = test::filled(200, 80, 0xFF000000);
    {
        QPainter painter(&blank);
        DrawCaption(painter, Qt::white, PlainCaptionFont(documents), documents, u"PAGE", u"MISSING", kAlignNear);
        // A key absent from the string table makes both the plain and the glow drawer draw
        // nothing.
        DrawGlowCaption(painter, documents, u"PAGE", u"MISSING", 12);
    }
    EXPECT_EQ(textLines(blank), 0);
}

TEST(DrawGlowCaption, RedGlowAroundAWhiteFill) {
    const test::SkinFolder folder;
    const SkinDocuments documents = folder.documents({}, kCaptionButtons, {{{u"PAGE", u"CAPTION"}, u"I"}});
    QImage image = test::filled(200, 80, 0xFF000000);
    {
        QPainter painter(&image);
        DrawGlowCaption(painter, documents, u"PAGE", u"CAPTION", 40);
    }
    // The fill sits at the centre of the entry; the glow fades out around it.
    int white = 0;
    int glow = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240) ++white;
            // Near-white pixels are counted as the fill, and strongly red pixels with little green
            // as the glow.
            if (qRed(p) > 5 && qRed(p) > 2 * qGreen(p) && qGreen(p) < 60) ++glow;
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(glow, 100);
    EXPECT_EQ(image.pixel(0, 0), 0xFF000000u);  // the glow stays near the text
    // The centre of the 200 by 80 entry is 100, 40, where the single letter sits.
    EXPECT_NE(image.pixel(100, 40), 0xFF000000u);
}

}  // namespace
}  // namespace zr::skin
