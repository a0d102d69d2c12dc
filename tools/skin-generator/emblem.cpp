/*
 * Draws the suite's emblem at any size. applicationIcon builds it in layers, a rounded tile with
 * an underglow and rim, a key cap seen from above and a flame with two glows, and trayIcon keeps
 * only the tile, a thicker rim and the flame. Both lay out their shapes on a fixed grid, 256 units
 * for the application icon and 64 for the tray icon, multiplied by s so that every coordinate,
 * radius and pen width follows the requested size. The flame is painted on a layer of its own so
 * that paintGlowOf can spread it under the sharp copy. Each painter is ended before its image is
 * returned.
 */
#include "tools/skin-generator/emblem.hpp"

#include "tools/skin-generator/paint_kit.hpp"
#include "tools/skin-generator/style.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace zr::skingen {
namespace {

// A flame in a box: round at the bottom, its tip leaning a little right.
QPainterPath flame(const QRectF& box) {
    // Maps fractions of the box to points, with (0, 0) at the top left and (1, 1) at the bottom
    // right: for a box 64 by 100 at (96, 76), at(0.5, 1.0) is (128, 176).
    const auto at = [&box](qreal x, qreal y) { return QPointF(box.left() + x * box.width(), box.top() + y * box.height()); };
    QPainterPath path;
    // From the bottom centre the outline climbs the left side to the tip at 0.56 of the width,
    // then comes down the right side, in four cubic curves.
    path.moveTo(at(0.5, 1.0));
    path.cubicTo(at(0.16, 1.0), at(0.02, 0.74), at(0.16, 0.52));
    path.cubicTo(at(0.28, 0.33), at(0.50, 0.24), at(0.56, 0.0));
    path.cubicTo(at(0.80, 0.18), at(0.98, 0.44), at(0.88, 0.70));
    path.cubicTo(at(0.82, 0.90), at(0.68, 1.0), at(0.5, 1.0));
    path.closeSubpath();
    return path;
}

void paintFlame(QPainter& painter, const QRectF& box) {
    QLinearGradient outer(box.topLeft(), box.bottomLeft());
    outer.setColorAt(0, palette::violet.lighter(175));
    outer.setColorAt(0.3, palette::accentBright);
    outer.setColorAt(1, palette::accent);
    painter.fillPath(flame(box), outer);

    // The core spans the middle 44 percent of the width and runs from 42 to 97 percent of the
    // height, so it sits in the lower part of the outer flame and ends just above its base.
    const QRectF coreBox(box.left() + box.width() * 0.28, box.top() + box.height() * 0.42, box.width() * 0.44,
                         box.height() * 0.55);
    // The gradient's centre lies 30 percent of the core's height above its bottom, with a radius
    // of 0.7 times that height, so the lightest colour sits low in the core.
    QRadialGradient core(QPointF(coreBox.center().x(), coreBox.bottom() - coreBox.height() * 0.3), coreBox.height() * 0.7);
    core.setColorAt(0, palette::text);
    core.setColorAt(0.55, QColor(0xFF, 0xC9, 0xB8));
    core.setColorAt(1, palette::accentBright);
    painter.fillPath(flame(coreBox), core);
}

// The tile gets no outline here; each icon strokes its own rim over it.
void paintTile(QPainter& painter, const QRectF& tile, qreal radius) {
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, palette::panelRaised.lighter(115));
    fill.setColorAt(1, palette::window);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, radius, radius);
}

}  // namespace

QImage applicationIcon(int size) {
    // For a 32-pixel icon s is 0.125, so the 240-unit tile comes out 30 pixels wide with corner
    // radius 6.5.
    const qreal s = size / 256.0;
    QImage icon = transparentCanvas({size, size});
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF tile(8 * s, 8 * s, 240 * s, 240 * s);
    paintTile(painter, tile, 52 * s);
    // The underglow is a rectangular fill, so the tile's rounded shape is set as the clip; the
    // save and restore take the clip off again before the rim is drawn.
    painter.save();
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 52 * s, 52 * s);
    painter.setClipPath(tileShape);
    QRadialGradient underglow(QPointF(128 * s, 214 * s), 120 * s);
    underglow.setColorAt(0, withAlpha(palette::accent, 150));
    underglow.setColorAt(0.5, withAlpha(palette::violet, 60));
    underglow.setColorAt(1, withAlpha(palette::violet, 0));
    painter.fillRect(tile, underglow);
    painter.restore();
    QLinearGradient rim(tile.topLeft(), tile.bottomLeft());
    rim.setColorAt(0, withAlpha(palette::text, 90));
    rim.setColorAt(0.5, withAlpha(palette::text, 20));
    rim.setColorAt(1, withAlpha(palette::accentBright, 120));
    painter.setPen(QPen(QBrush(rim), 2 * s));
    painter.setBrush(Qt::NoBrush);
    // The rim's centre line is inset by s with a radius one unit smaller, half of its 2-unit pen
    // width, so the stroke lies just inside the tile's edge instead of straddling it.
    painter.drawRoundedRect(tile.adjusted(s, s, -s, -s), 51 * s, 51 * s);

    // The key cap seen from the front and above: a wide skirt whose front
    // falls away in shadow, and a lighter top face set towards the back.
    const QRectF skirt(44 * s, 60 * s, 168 * s, 154 * s);
    QLinearGradient side(skirt.topLeft(), skirt.bottomLeft());
    side.setColorAt(0, palette::keyCapTop.lighter(135));
    side.setColorAt(0.6, palette::keyCap);
    side.setColorAt(1, palette::window);
    painter.setPen(QPen(withAlpha(palette::text, 70), 2 * s));
    painter.setBrush(side);
    painter.drawRoundedRect(skirt, 28 * s, 28 * s);
    // The face is 18 units in from each side of the skirt and 6 below its top, ending at 184
    // units, 30 above the skirt's bottom at 214.
    const QRectF face(62 * s, 66 * s, 132 * s, 118 * s);
    QLinearGradient top(face.topLeft(), face.bottomLeft());
    top.setColorAt(0, palette::keyCapTop.lighter(150));
    top.setColorAt(1, palette::keyCapTop);
    painter.setPen(Qt::NoPen);
    painter.setBrush(top);
    painter.drawRoundedRect(face, 22 * s, 22 * s);
    painter.save();
    QPainterPath faceShape;
    faceShape.addRoundedRect(face, 22 * s, 22 * s);
    painter.setClipPath(faceShape);
    // The spill is centred at (128, 150) with radius 80 and clipped to the face, so its colour
    // stays on the top face.
    QRadialGradient spill(QPointF(128 * s, 150 * s), 80 * s);
    spill.setColorAt(0, withAlpha(palette::accent, 150));
    spill.setColorAt(1, withAlpha(palette::accent, 0));
    painter.fillRect(face, spill);
    painter.restore();
    QLinearGradient sheen(face.topLeft(), face.bottomLeft());
    sheen.setColorAt(0, withAlpha(palette::text, 110));
    sheen.setColorAt(0.3, withAlpha(palette::text, 10));
    sheen.setColorAt(1, withAlpha(palette::accentBright, 90));
    painter.setPen(QPen(QBrush(sheen), 1.6 * s));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(face, 22 * s, 22 * s);

    QImage flameLayer = transparentCanvas({size, size});
    QPainter onFlame(&flameLayer);
    onFlame.setRenderHint(QPainter::Antialiasing);
    paintFlame(onFlame, QRectF(96 * s, 76 * s, 64 * s, 100 * s));
    onFlame.end();
    // Both glows are made from the flame layer before the sharp layer goes on top; their sizes of
    // 26 and 8 units are rounded to whole pixels, so a 16-pixel icon (s = 0.0625) gets 2 and 1.
    paintGlowOf(painter, flameLayer, qRound(26 * s), 1.0);
    paintGlowOf(painter, flameLayer, qRound(8 * s), 0.6);
    painter.drawImage(0, 0, flameLayer);

    // The light the key throws on the tile below it.
    QLinearGradient line(skirt.left(), 0, skirt.right(), 0);
    line.setColorAt(0, withAlpha(palette::accentBright, 0));
    line.setColorAt(0.5, palette::accentBright);
    line.setColorAt(1, withAlpha(palette::violet, 0));
    painter.fillRect(QRectF(skirt.left() + 14 * s, skirt.bottom() + 6 * s, skirt.width() - 28 * s, 3 * s), line);
    painter.end();
    return icon;
}

QImage trayIcon(int size) {
    // For a 16-pixel tray icon s is 0.25, so the 4-unit rim pen is one pixel wide.
    const qreal s = size / 64.0;
    QImage icon = transparentCanvas({size, size});
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(2 * s, 2 * s, 60 * s, 60 * s);
    paintTile(painter, tile, 14 * s);
    QLinearGradient rim(tile.topLeft(), tile.bottomRight());
    rim.setColorAt(0, palette::accentBright);
    rim.setColorAt(1, palette::accent);
    painter.setPen(QPen(QBrush(rim), 4 * s));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(tile.adjusted(2 * s, 2 * s, -2 * s, -2 * s), 12 * s, 12 * s);
    // The flame box is 34 units wide starting at 15, so its centre falls at 32, the middle of the
    // 64-unit grid.
    paintFlame(painter, QRectF(15 * s, 8 * s, 34 * s, 48 * s));
    painter.end();
    return icon;
}

}  // namespace zr::skingen
