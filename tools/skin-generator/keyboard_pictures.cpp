/*
 * Paints the keyboard section's pictures from the key geometry. paintCase draws the case, the
 * sunken plate, the optional light spill between caps, the bottom light strip and the lamp badge.
 * paintKeyboard then draws every cap body and print in one light state over a fresh case.
 * paintMask turns a path into a black-on-white shape, and paintKeyboardPictures combines these for
 * the rest, chosen and backlit pictures and the two masks.
 */
#include "tools/skin-generator/keyboard_pictures.hpp"

#include "tools/skin-generator/paint_kit.hpp"
#include "tools/skin-generator/key_prints.hpp"
#include "tools/skin-generator/keyboard_keys.hpp"
#include "tools/skin-generator/keycap_drawing.hpp"
#include "tools/skin-generator/style.hpp"
#include "tools/skin-generator/surface_drawing.hpp"

#include <QLinearGradient>

namespace zr::skingen::winskin {
namespace {

constexpr qreal kCaseRadius = 12;

QRectF caseRect() { return QRectF(QPointF(0, 0), QSizeF(keyboardPictureSize())); }

QPainterPath caseOutline() { return roundedBox(caseRect(), kCaseRadius); }

// The sunken plate the keys stand on.
QRectF plateRect() { return caseRect().adjusted(11, 6, -11, -6); }

// Light from under the caps spilling into the gaps between them.
void paintLightSpill(QPainter& painter) {
    QImage layer(keyboardPictureSize(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The spill painter lives in its own scope so that it ends before the layer is drawn.
        QPainter spill(&layer);
        spill.setRenderHint(QPainter::Antialiasing);
        // Cap outlines are filled bright, softened and clipped to the plate. The caps painted
        // later cover the middle of each shape, so the glow shows only round the caps and in the
        // gaps.
        for (const KeyCap& key : keyboardKeys()) spill.fillPath(keyCapOutline(key), palette::accentBright);
    }
    painter.save();
    painter.setClipPath(roundedBox(plateRect(), 8));
    painter.drawImage(0, 0, softened(layer, 3));
    painter.restore();
}

// Num, Caps and Scroll lamps with their marks, and the maker's mark.
void paintBadge(QPainter& painter, bool lit) {
    const QRectF area(keyboardBadgeArea());
    const QFont font = uiFont(7, QFont::Bold);
    const char* marks[] = {"1", "A", "S"};
    for (int lamp = 0; lamp < 3; ++lamp) {
        // With the area at 627, 13, 125 × 27, the lamp centres fall at x 637, 653 and 669 and y
        // 29.5, and their marks sit 9 pixels higher.
        const QPointF centre(area.left() + 10 + lamp * 16, area.center().y() + 3);
        paintLamp(painter, centre, 2.5, lit);
        // Printed like the keys' legends: as small as they are, they are text to read.
        painter.fillPath(centredText(QString::fromLatin1(marks[lamp]), font, centre - QPointF(0, 9)),
                         printColour(CapLight::Rest));
    }
    paintWordmark(painter, QRectF(area.right() - 62, area.center().y() - 8, 60, 16));
}

QImage paintCase(bool lit) {
    QImage picture(keyboardPictureSize(), QImage::Format_RGB32);
    // This fill stays visible only in the corners outside the rounded case, which the mask cuts
    // away.
    picture.fill(palette::border);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = caseRect();
    const QPainterPath outline = caseOutline();
    painter.fillPath(outline, verticalGradient(whole, QColor(0x26, 0x28, 0x30), QColor(0x15, 0x16, 0x1A)));
    painter.save();
    // Clipping to the outline keeps only the inner half of the 2-pixel rim stroke, so it stays
    // within the case edge.
    painter.setClipPath(outline);
    painter.strokePath(outline, QPen(QBrush(verticalGradient(whole, palette::edgeLight, QColor(0x22, 0x24, 0x2B))), 2.0));
    painter.restore();

    const QPainterPath plate = roundedBox(plateRect(), 8);
    painter.fillPath(plate, verticalGradient(plateRect(), QColor(0x0A, 0x0A, 0x0D), QColor(0x10, 0x11, 0x14)));
    painter.strokePath(
        plate, QPen(QBrush(verticalGradient(plateRect(), QColor(0x05, 0x05, 0x07), withAlpha(palette::edgeLight, 120))), 1.0));
    if (lit) paintLightSpill(painter);

    // A 1.5-pixel line, 3.5 pixels above the bottom and 40 pixels in from each side, fading out at
    // both ends and bright only when lit.
    const QRectF strip(whole.left() + 40, whole.bottom() - 3.5, whole.width() - 80, 1.5);
    QLinearGradient light(strip.topLeft(), strip.topRight());
    light.setColorAt(0, withAlpha(palette::accent, 0));
    light.setColorAt(0.5, lit ? palette::accentBright : withAlpha(palette::accent, 90));
    light.setColorAt(1, withAlpha(palette::accent, 0));
    painter.fillRect(strip, light);
    paintBadge(painter, lit);
    return picture;
}

QImage paintKeyboard(bool lit, CapLight keys) {
    QImage picture = paintCase(lit);
    QPainter painter(&picture);
    for (const KeyCap& key : keyboardKeys()) {
        paintCapBody(painter, keyCapOutline(key), keyCapFace(key), keys);
        paintKeyPrint(painter, key, keys);
    }
    return picture;
}

QImage paintMask(QSize size, const QPainterPath& inside) {
    QImage mask(size, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter painter(&mask);
    // In the mask, black marks the inside of the shape and white marks the rest.
    painter.fillPath(inside, Qt::black);
    return mask;
}

}  // namespace

KeyboardPictures paintKeyboardPictures() {
    KeyboardPictures pictures;
    pictures.mask = paintMask(keyboardPictureSize(), caseOutline());
    pictures.normal = paintKeyboard(false, CapLight::Rest);
    pictures.over = paintKeyboard(false, CapLight::Selected);
    // QImage copies share their data until one of them is changed.
    pictures.unlit = pictures.normal;
    pictures.lit = paintKeyboard(true, CapLight::Backlit);
    const KeyCap& enter = keyboardKeys()[kEnterIndex];
    // Shifting the outline by −427, −81 places the L inside a 69 × 57 picture of the Enter rect's
    // own size.
    pictures.enterMask = paintMask(enter.rect.size(), keyCapOutline(enter).translated(-enter.rect.topLeft()));
    return pictures;
}

}  // namespace zr::skingen::winskin
