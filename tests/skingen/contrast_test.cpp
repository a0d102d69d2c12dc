// Reads the generated pictures back and measures, with the WCAG relative
// luminance, how far the edges of the unset controls and the keyboard's
// G-key labels stand out from what surrounds them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>

namespace zr::skin {
namespace {

double channelLuminance(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(QRgb rgb) {
    return 0.2126 * channelLuminance(qRed(rgb)) + 0.7152 * channelLuminance(qGreen(rgb)) +
           0.0722 * channelLuminance(qBlue(rgb));
}

double contrastRatio(QRgb a, QRgb b) {
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// `part` is a small box on the edge or over the label; its strongest pixel
// is the one read, since a one-pixel edge or a small anti-aliased glyph
// has no single pixel that survives JPEG at the same place in every build.
struct ContrastCase {
    const char* picture;
    const char* part_name;
    QRect part;
    QPoint background;
    double least;
};

constexpr double kUiPart = 3.0;
constexpr double kText = 4.5;

const ContrastCase kCases[] = {
    {"MacroEdit_Normal.jpg", "unselected radio circle, left edge", {387, 131, 1, 3}, {384, 132}, kUiPart},
    {"MacroEdit_Normal.jpg", "unselected radio circle, top edge", {395, 123, 3, 1}, {396, 120}, kUiPart},
    {"MacroEdit_Normal.jpg", "unchecked box, left edge", {377, 70, 1, 3}, {374, 71}, kUiPart},
    {"MacroEdit_Normal.jpg", "unchecked box, top edge", {385, 62, 3, 1}, {386, 59}, kUiPart},
    {"KeyAssign_Normal.jpg", "unchecked box on the card", {191, 56, 1, 3}, {188, 57}, kUiPart},
    {"KeyAssign_Normal.jpg", "drop-down field, top border", {80, 43, 3, 1}, {80, 40}, kUiPart},
    {"KeyAssign_Normal.jpg", "drop-down field, left border", {13, 57, 1, 3}, {10, 58}, kUiPart},
    {"KeyAssign_Normal.jpg", "choice field, top border", {260, 43, 3, 1}, {260, 40}, kUiPart},
    {"Keyboard_Normal.jpg", "G1 label", {640, 144, 10, 6}, {637, 147}, kText},
    {"Keyboard_Light100.jpg", "G1 label, backlit", {640, 144, 10, 6}, {637, 147}, kText},
};

QRgb strongestAgainst(const QImage& image, const QRect& part, QRgb background) {
    QRgb best = image.pixel(part.topLeft());
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (contrastRatio(image.pixel(x, y), background) > contrastRatio(best, background)) best = image.pixel(x, y);
    return best;
}

TEST(SkinContrast, UnsetControlEdgesAndKeyLabelsStandOutFromTheirSurroundings) {
    for (const ContrastCase& c : kCases) {
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(c.picture), QLatin1String(c.part_name)).toStdString());
        const QImage image(QStringLiteral(ZR_BIN_DIR "/skins/") + QLatin1String(c.picture));
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.rect().contains(c.part));
        const QRgb background = image.pixel(c.background);
        const QRgb part = strongestAgainst(image, c.part, background);
        EXPECT_GE(contrastRatio(part, background), c.least)
            << QColor(part).name().toStdString() << " on " << QColor(background).name().toStdString();
    }
}

}  // namespace
}  // namespace zr::skin
