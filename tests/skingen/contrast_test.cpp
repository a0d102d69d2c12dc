// Reads the generated pictures back and measures, with the WCAG relative
// luminance, how far the edges of the controls, at rest and lit, and the
// prints on the keyboard stand out from what surrounds them.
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
    // The red rim a control gets under the mouse or when chosen is all
    // that tells the lit control apart from the surface it sits on.
    {"KeyAssign_Over.jpg", "lit drop-down field, top rim", {80, 43, 3, 1}, {80, 40}, kUiPart},
    {"KeyAssign_Over.jpg", "lit drop-down field, left rim", {13, 57, 1, 3}, {10, 58}, kUiPart},
    {"KeyAssign_Over.jpg", "lit drop-down field, bottom rim", {59, 72, 3, 1}, {60, 75}, kUiPart},
    {"KeyAssign_Over.jpg", "ticked box, left rim", {191, 56, 1, 3}, {188, 57}, kUiPart},
    {"Main_Over.jpg", "lit push button, top rim", {619, 473, 3, 1}, {620, 469}, kUiPart},
    {"Main_Over.jpg", "lit push button, bottom rim", {619, 504, 3, 1}, {620, 507}, kUiPart},
    {"Main_Over.jpg", "lit push button, left rim", {577, 484, 1, 3}, {574, 485}, kUiPart},
    {"Keyboard_Over.jpg", "key under the mouse, top rim", {35, 11, 1, 4}, {35, 8}, kUiPart},
    {"Keyboard_Over.jpg", "key under the mouse, bottom rim", {35, 38, 1, 4}, {35, 43}, kUiPart},
    {"SwitchKey_Normal.jpg", "key field, top rim", {179, 80, 3, 3}, {180, 77}, kUiPart},
    {"SwitchKey_Normal.jpg", "key field, left rim", {105, 109, 3, 3}, {102, 110}, kUiPart},
    {"Main_Normal.jpg", "unlit mode lamp, left ring", {692, 76, 1, 3}, {689, 77}, kUiPart},
    {"Main_Normal.jpg", "unlit mode lamp, top ring", {695, 73, 3, 1}, {696, 70}, kUiPart},
    // Picture-only buttons are known by their marks alone.
    {"Main_Normal.jpg", "help button's question mark", {788, 14, 19, 19}, {786, 12}, kUiPart},
    {"Main_Normal.jpg", "minimise button's bar", {822, 14, 19, 19}, {820, 12}, kUiPart},
    {"MacroDelayEdit_Normal.jpg", "spin up arrow", {104, 5, 15, 11}, {102, 5}, kUiPart},
    {"MacroDelayEdit_Normal.jpg", "spin down arrow", {104, 19, 15, 11}, {102, 28}, kUiPart},
    {"Main_Normal.jpg", "page tab, top outline", {99, 59, 3, 3}, {100, 56}, kUiPart},
    {"Main_Normal.jpg", "page tab, bottom outline", {99, 93, 3, 3}, {100, 97}, kUiPart},
    {"MacroEdit_Normal.jpg", "macro list, left edge", {22, 199, 3, 3}, {19, 200}, kUiPart},
    {"MacroEdit_Normal.jpg", "macro list, left edge against the list", {22, 199, 3, 3}, {27, 200}, kUiPart},
    {"MacroEdit_Normal.jpg", "macro list, bottom edge", {150, 377, 1, 3}, {150, 381}, kUiPart},
    // A menu's outside is whatever window it opens over, no lighter than its
    // rows; the lightest line of a row stands in for it.
    {"Menu/DownList_1_Normal.jpg", "open menu, left edge", {0, 5, 2, 3}, {3, 5}, kUiPart},
    {"Keyboard_Normal.jpg", "Esc print", {26, 21, 16, 8}, {23, 17}, kText},
    {"Keyboard_Over.jpg", "Esc print, key under the mouse", {26, 21, 16, 8}, {23, 17}, kText},
    {"Keyboard_Light100.jpg", "Esc print, backlit", {26, 21, 16, 8}, {23, 17}, kText},
    {"Keyboard_Normal.jpg", "Num Lock lamp mark", {633, 16, 8, 8}, {626, 12}, kText},
};

// Config writes its captions in white over the plates, lit or at rest.
struct CaptionCase {
    const char* picture;
    const char* area_name;
    QRect area;
};

const CaptionCase kCaptionCases[] = {
    {"Main_Normal.jpg", "push button", {580, 478, 88, 24}},
    {"Main_Over.jpg", "lit push button", {580, 478, 88, 24}},
    {"Main_Over.jpg", "lit page tab", {52, 64, 120, 24}},
    {"Main_Over.jpg", "lit profile button", {302, 15, 80, 16}},
    {"KeyAssign_Over.jpg", "lit drop-down field", {24, 47, 100, 20}},
};

QRgb strongestAgainst(const QImage& image, const QRect& part, QRgb background) {
    QRgb best = image.pixel(part.topLeft());
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (contrastRatio(image.pixel(x, y), background) > contrastRatio(best, background)) best = image.pixel(x, y);
    return best;
}

QImage skinPicture(const char* name) { return QImage(QStringLiteral(ZR_BIN_DIR "/skins/") + QLatin1String(name)); }

TEST(SkinContrast, ControlEdgesAndPrintsStandOutFromTheirSurroundings) {
    for (const ContrastCase& c : kCases) {
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(c.picture), QLatin1String(c.part_name)).toStdString());
        const QImage image = skinPicture(c.picture);
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.rect().contains(c.part));
        const QRgb background = image.pixel(c.background);
        const QRgb part = strongestAgainst(image, c.part, background);
        EXPECT_GE(contrastRatio(part, background), c.least)
            << QColor(part).name().toStdString() << " on " << QColor(background).name().toStdString();
    }
}

TEST(SkinContrast, WhiteCaptionsReadOnEveryPlate) {
    const QRgb white = qRgb(255, 255, 255);
    for (const CaptionCase& c : kCaptionCases) {
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(c.picture), QLatin1String(c.area_name)).toStdString());
        const QImage image = skinPicture(c.picture);
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.rect().contains(c.area));
        QRgb lightest = image.pixel(c.area.topLeft());
        for (int y = c.area.top(); y <= c.area.bottom(); ++y)
            for (int x = c.area.left(); x <= c.area.right(); ++x)
                if (relativeLuminance(image.pixel(x, y)) > relativeLuminance(lightest)) lightest = image.pixel(x, y);
        EXPECT_GE(contrastRatio(white, lightest), kText) << "white on " << QColor(lightest).name().toStdString();
    }
}

}  // namespace
}  // namespace zr::skin
