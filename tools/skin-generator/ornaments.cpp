/*
 * Paints the parts of window pictures that are not controls. paintOrnament takes an Ornament's
 * kind and rectangle and hands it to one painter, while the recessed panel, the diagonal grain and
 * the progress track and fill are also called directly. Shapes come from roundedBox and are filled
 * through the shared plate, cap and gradient helpers. The rectangles are usually inset by half a
 * pixel so that 1-pixel outlines fall on pixel centres. Painters that change render hints or
 * clipping wrap the change in save and restore.
 */
#include "tools/skin-generator/ornaments.hpp"

#include "tools/skin-generator/paint_kit.hpp"
#include "tools/skin-generator/keycap_drawing.hpp"
#include "tools/skin-generator/style.hpp"
#include "tools/skin-generator/surface_drawing.hpp"

#include <QLinearGradient>
#include <QRadialGradient>

#include <array>

namespace zr::skingen::winskin {
namespace {

void paintHeaderStrip(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, verticalGradient(rect, QColor(0x22, 0x24, 0x2B), QColor(0x1A, 0x1B, 0x21)));
    // The underline takes the last pixel row of the rect, because QRect::bottom() is top + height
    // − 1.
    QLinearGradient underline(QPointF(rect.left(), 0), QPointF(rect.right(), 0));
    underline.setColorAt(0, palette::accent);
    underline.setColorAt(1, palette::violet);
    painter.fillRect(QRectF(rect.left(), rect.bottom(), rect.width(), 1), underline);
}

void paintSeparator(QPainter& painter, const QRect& rect) {
    const QColor line = withAlpha(palette::border, 230);
    // The rect's shape picks the orientation: a rect wider than tall gets a plain horizontal
    // hairline, ending at right() + 1 because QRect::right() is inclusive.
    if (rect.width() > rect.height()) {
        paintHairline(painter, rect.top(), rect.left(), rect.right() + 1, line);
        return;
    }
    // A vertical separator fades in over its first and last 15 percent; a 296-pixel one, as on the
    // macro page, is at full strength over only its middle 207 pixels or so.
    QLinearGradient fade(QPointF(0, rect.top()), QPointF(0, rect.bottom() + 1));
    fade.setColorAt(0, withAlpha(line, 0));
    fade.setColorAt(0.15, line);
    fade.setColorAt(0.85, line);
    fade.setColorAt(1, withAlpha(line, 0));
    painter.fillRect(QRectF(rect.left(), rect.top(), 1, rect.height()), fade);
}

void paintPlus(QPainter& painter, const QRect& rect) {
    // The arms reach 5 pixels on either side of the centre, so the plus is 10 pixels across
    // whatever the rect's size.
    const QPointF c = QRectF(rect).center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette::mutedText, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(c.x() - 5, c.y()), QPointF(c.x() + 5, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - 5), QPointF(c.x(), c.y() + 5));
    painter.restore();
}

void paintWell(QPainter& painter, const QRect& rect) {
    paintPlate(painter, roundedBox(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 11), PlateTone::Field);
}

// Where each G-key lies on the keypad: column, row, width, height (in keys)
// and the G number.
struct MapKey {
    int column;
    int row;
    int width;
    int height;
    int g;
};

// The keypad is a 4 × 5 grid in which G14 and G15 span two rows and G17 spans two columns; each G
// number appears once, so the 17 entries cover G1..G17.
constexpr std::array<MapKey, 17> kKeypad{{
    {0, 0, 1, 1, 10}, {1, 0, 1, 1, 11}, {2, 0, 1, 1, 12}, {3, 0, 1, 1, 13},
    {0, 1, 1, 1, 7},  {1, 1, 1, 1, 8},  {2, 1, 1, 1, 9},  {3, 1, 1, 2, 14},
    {0, 2, 1, 1, 4},  {1, 2, 1, 1, 5},  {2, 2, 1, 1, 6},
    {0, 3, 1, 1, 1},  {1, 3, 1, 1, 2},  {2, 3, 1, 1, 3},  {3, 3, 1, 2, 15},
    {0, 4, 2, 1, 17}, {2, 4, 1, 1, 16},
}};

void paintKeypadMap(QPainter& painter, const QRect& rect) {
    // One key unit is a quarter of the width and a fifth of the height; for the 106 × 134 map on
    // the macro page, that is 26.5 × 26.8 pixels.
    const qreal pitchX = rect.width() / 4.0;
    const qreal pitchY = rect.height() / 5.0;
    QRadialGradient halo(QRectF(rect).center(), rect.height() * 0.75);
    halo.setColorAt(0, withAlpha(palette::violet, 70));
    halo.setColorAt(1, withAlpha(palette::violet, 0));
    // The halo is filled 20 pixels past the rect so that its fade is not cut off at the map's
    // edge.
    painter.fillRect(QRectF(rect).adjusted(-20, -20, 20, 20), halo);
    const QFont font = uiFont(9, QFont::Bold);
    for (const MapKey& key : kKeypad) {
        // Each cap starts 1 pixel inside its cell and is 3 pixels smaller, which leaves a 2-pixel
        // gap before the next cap; G17 becomes 2 × 26.5 − 3 = 50 pixels wide.
        const QRectF cap(rect.left() + key.column * pitchX + 1, rect.top() + key.row * pitchY + 1,
                         key.width * pitchX - 3, key.height * pitchY - 3);
        paintCapBody(painter, roundedBox(cap, 3), roundedBox(capFace(cap), 2), CapLight::Rest);
        paintPrint(painter, centredText(QStringLiteral("G%1").arg(key.g), font, capFace(cap).center()), CapLight::Rest);
    }
}

// A thin bar of light, red in the middle, fading to violet and out at its
// ends, with a soft halo.
void paintLightStrip(QPainter& painter, const QRect& rect) {
    // The bar is 2 pixels tall and runs through the rect's vertical middle, whatever the rect's
    // height.
    const QRectF bar(rect.left(), rect.center().y() - 1, rect.width(), 2);
    QLinearGradient light(bar.topLeft(), bar.topRight());
    light.setColorAt(0, withAlpha(palette::violet, 0));
    light.setColorAt(0.25, palette::violet);
    light.setColorAt(0.6, palette::accentBright);
    light.setColorAt(0.85, palette::accent);
    light.setColorAt(1, withAlpha(palette::accent, 0));
    // The halo image is 12 pixels larger on every side so the softened glow is not clipped; the
    // glow painter is translated so the rect's top-left lands at (12, 12), and a 4-pixel-tall copy
    // of the bar is drawn there.
    QImage halo(rect.size() + QSize(24, 24), QImage::Format_ARGB32_Premultiplied);
    halo.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the halo image is softened and drawn.
        QPainter glow(&halo);
        glow.translate(12 - rect.left(), 12 - rect.top());
        glow.fillRect(bar.adjusted(0, -1, 0, 1), light);
    }
    painter.drawImage(rect.topLeft() - QPoint(12, 12), softened(halo, 3));
    painter.fillRect(bar, light);
    // A 1-pixel white highlight runs from 30 to 75 percent of the width; on a 160-pixel strip,
    // that is from x + 48 to x + 120.
    painter.fillRect(bar.adjusted(rect.width() * 0.3, 0.5, -rect.width() * 0.25, -0.5), withAlpha(Qt::white, 90));
}

}  // namespace

void paintRecessedPanel(QPainter& painter, const QRect& panel) {
    const QRectF box = QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = roundedBox(box, 8);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, verticalGradient(box, QColor(0x11, 0x12, 0x16), QColor(0x16, 0x17, 0x1C)));
    // Clipping to the rounded shape keeps the two coloured lights inside its corners. Clipping is
    // switched off again before the outline so the stroke is not cut in half.
    painter.setClipPath(shape);
    // The violet light is centred on the top edge, 20 percent across, and the red one sits 15
    // percent in from the bottom-right corner; each fades out at about half the panel's width.
    QRadialGradient violetLight(box.topLeft() + QPointF(box.width() * 0.2, 0), box.width() * 0.55);
    violetLight.setColorAt(0, withAlpha(palette::violet, 34));
    violetLight.setColorAt(1, withAlpha(palette::violet, 0));
    painter.fillRect(box, violetLight);
    QRadialGradient redLight(box.bottomRight() - QPointF(box.width() * 0.15, 0), box.width() * 0.5);
    redLight.setColorAt(0, withAlpha(palette::accent, 22));
    redLight.setColorAt(1, withAlpha(palette::accent, 0));
    painter.fillRect(box, redLight);
    painter.setClipping(false);
    painter.strokePath(shape,
                       QPen(QBrush(verticalGradient(box, QColor(0x08, 0x08, 0x0A), withAlpha(palette::edgeLight, 150))), 1.0));
    painter.restore();
}

void paintDiagonalGrain(QPainter& painter, const QRectF& area) {
    painter.save();
    // IntersectClip keeps any clip the caller has already set.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withAlpha(Qt::white, 7), 1.0));
    // The lines rise at 45 degrees every 5 pixels; starting one area-height to the left lets the
    // first lines still reach the lower-left corner, and the clip trims whatever lies outside.
    for (qreal x = area.left() - area.height(); x < area.right(); x += 5)
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x + area.height(), area.top()));
    painter.restore();
}

void paintProgressTrack(QPainter& painter, const QRect& rect, qreal radius) {
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    paintPlate(painter, roundedBox(box, radius), PlateTone::Field);
    // Nine ticks mark each tenth of the width; each is 4 pixels tall and spans rows 8 to 5 above
    // the bottom edge.
    for (int step = 1; step < 10; ++step) {
        const qreal x = rect.left() + rect.width() * step / 10.0;
        painter.fillRect(QRectF(x, rect.bottom() - 8, 1, 4), withAlpha(palette::edgeLight, 120));
    }
}

void paintProgressFill(QPainter& painter, const QRect& rect, qreal radius) {
    // The fill sits 4 pixels inside the track on every side, and its corner radius is 3 less, so a
    // track radius of 8 gives a fill radius of 5.
    const QRectF bar = QRectF(rect).adjusted(4, 4, -4, -4);
    const QPainterPath shape = roundedBox(bar, radius - 3);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(bar.topLeft(), bar.topRight());
    fill.setColorAt(0, palette::violet);
    fill.setColorAt(0.55, palette::accent);
    fill.setColorAt(1, palette::accentBright);
    painter.fillPath(shape, fill);
    painter.setClipPath(shape);
    painter.setPen(QPen(withAlpha(Qt::white, 20), 6.0));
    // The stripes are 6 pixels wide and repeat every 18 pixels, clipped to the bar; a gloss over
    // the top 45 percent then fades from brighter to faint white.
    for (qreal x = bar.left() - bar.height(); x < bar.right(); x += 18)
        painter.drawLine(QPointF(x, bar.bottom()), QPointF(x + bar.height(), bar.top()));
    painter.fillRect(QRectF(bar.left(), bar.top(), bar.width(), bar.height() * 0.45),
                     verticalGradient(QRectF(bar.left(), bar.top(), bar.width(), bar.height() * 0.45), withAlpha(Qt::white, 70),
                              withAlpha(Qt::white, 10)));
    painter.setClipping(false);
    painter.strokePath(shape, QPen(withAlpha(palette::accentBright, 200), 1.0));
    painter.restore();
}

void paintOrnament(QPainter& painter, const Ornament& ornament) {
    switch (ornament.kind) {
        case OrnamentKind::ContentPanel: paintRecessedPanel(painter, ornament.rect); break;
        case OrnamentKind::Card:
            // Cards use the same 8-pixel radius and half-pixel inset as recessed panels, but are
            // painted as a Card plate.
            paintPlate(painter, roundedBox(QRectF(ornament.rect).adjusted(0.5, 0.5, -0.5, -0.5), 8), PlateTone::Card);
            break;
        case OrnamentKind::HeaderStrip: paintHeaderStrip(painter, ornament.rect); break;
        case OrnamentKind::Separator: paintSeparator(painter, ornament.rect); break;
        case OrnamentKind::Plus: paintPlus(painter, ornament.rect); break;
        case OrnamentKind::ProgressWell: paintWell(painter, ornament.rect); break;
        case OrnamentKind::KeypadMap: paintKeypadMap(painter, ornament.rect); break;
        case OrnamentKind::Wordmark: paintWordmark(painter, ornament.rect); break;
        case OrnamentKind::LightStrip: paintLightStrip(painter, ornament.rect); break;
    }
}

}  // namespace zr::skingen::winskin
