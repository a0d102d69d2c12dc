/*
 * Paints the on-screen-display symbols, each centred on a point the caller gives: a profile
 * number, a keyboard, a crosshair, a G-key cap, a 3 × 3 key grid, a breathing wave, a marquee,
 * recording, a saved tick and brightness. Each function sets the pen, brush and font it needs
 * before drawing and does not restore them, so the painter keeps the last settings. Two helpers
 * give lit keys an accent gradient and dark keys a faint fill, ripple rings mark pressed keys, and
 * onCircle places ticks and rays by angle.
 */
#include "tools/skin-generator/osd_glyphs.hpp"

#include "tools/skin-generator/paint_kit.hpp"
#include "tools/skin-generator/style.hpp"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace zr::skingen::glyph {
namespace {

const QColor kLine = palette::text;
const QColor kDim = withAlpha(palette::text, 60);

QPen linePen(qreal width, const QColor& colour = kLine) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Returns a rect of the given size centred on a point; around((50, 50), 74, 42) is (13, 29, 74,
// 42).
QRectF around(QPointF centre, qreal width, qreal height) {
    return {centre.x() - width / 2, centre.y() - height / 2, width, height};
}

void litKeyFill(QPainter& painter, const QRectF& key, qreal radius) {
    QLinearGradient fill(key.topLeft(), key.bottomLeft());
    fill.setColorAt(0, palette::accentBright);
    fill.setColorAt(1, palette::accent);
    painter.setPen(linePen(1.2, withAlpha(palette::text, 220)));
    painter.setBrush(fill);
    painter.drawRoundedRect(key, radius, radius);
}

void darkKeyFill(QPainter& painter, const QRectF& key, qreal radius) {
    painter.setPen(linePen(1.2, withAlpha(palette::text, 90)));
    painter.setBrush(withAlpha(palette::text, 18));
    painter.drawRoundedRect(key, radius, radius);
}

// A ring in the gap around a key that has just been pressed.
void ripple(QPainter& painter, const QRectF& key) {
    // The ring sits 2.5 pixels outside the key, which is half of the 5-pixel gap that keyGrid
    // leaves between keys.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen(1.5, palette::accentBright));
    painter.drawRoundedRect(key.adjusted(-2.5, -2.5, 2.5, 2.5), 5.5, 5.5);
}

// Angles are in degrees, with 0 pointing right; because Qt's y axis points down, 90 lies below the
// centre and positive angles turn clockwise on screen.
QPointF onCircle(QPointF centre, qreal radius, qreal degrees) {
    const qreal a = degrees * std::numbers::pi / 180;
    return {centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a)};
}

}  // namespace

void profile(QPainter& painter, QPointF centre, int number) {
    // The conical gradient starts at the top and ends on the colour it starts with, so the seam is
    // hidden there and the violet at 0.5 lands at the bottom.
    QConicalGradient ring(centre, 90);
    ring.setColorAt(0, palette::accentBright);
    ring.setColorAt(0.5, palette::violet.lighter(150));
    ring.setColorAt(1, palette::accentBright);
    painter.setPen(QPen(QBrush(ring), 4.5));
    painter.setBrush(withAlpha(palette::window, 120));
    painter.drawEllipse(centre, 31, 31);
    painter.setPen(kLine);
    painter.setFont(uiFont(40, QFont::Bold));
    painter.drawText(around(centre + QPointF(0, 1), 60, 60), Qt::AlignCenter, QString::number(number));
}

void keyboard(QPainter& painter, QPointF centre) {
    const QRectF body = around(centre, 74, 42);
    painter.setPen(linePen(2.4));
    painter.setBrush(withAlpha(palette::text, 14));
    painter.drawRoundedRect(body, 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLine);
    const qreal key = 6.5;
    const qreal step = 9;
    for (int row = 0; row < 3; ++row) {
        // The rows hold 7, 7 and 6 keys of 6.5 pixels, one every 9 pixels; a row is keys × 9 − 2.5
        // wide (60.5 or 51.5 pixels) and is centred on the body.
        const int keys = row == 2 ? 6 : 7;
        const qreal rowWidth = keys * step - (step - key);
        for (int i = 0; i < keys; ++i)
            painter.drawRoundedRect(QRectF(centre.x() - rowWidth / 2 + i * step, body.top() + 6 + row * step, key, key),
                                    1.5, 1.5);
    }
    painter.setBrush(palette::accentBright);
    // The 36-pixel space bar takes a fourth row at body top + 33 and ends 2.5 pixels above the
    // bottom of the 42-pixel body.
    painter.drawRoundedRect(QRectF(centre.x() - 18, body.top() + 6 + 3 * step, 36, key), 1.5, 1.5);
}

void crosshair(QPainter& painter, QPointF centre) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen(3));
    painter.drawEllipse(centre, 26, 26);
    painter.setPen(linePen(1.6, withAlpha(palette::text, 150)));
    painter.drawEllipse(centre, 15, 15);
    painter.setPen(linePen(3));
    // Four ticks at 0, 90, 180 and 270 degrees run from radius 18 to 35, crossing the outer ring
    // at 26 and reaching past it.
    for (int i = 0; i < 4; ++i) painter.drawLine(onCircle(centre, 18, 90.0 * i), onCircle(centre, 35, 90.0 * i));
    QRadialGradient dot(centre, 7);
    dot.setColorAt(0, palette::text);
    dot.setColorAt(0.45, palette::accentBright);
    dot.setColorAt(1, palette::accent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(centre, 6, 6);
}

void macroKey(QPainter& painter, QPointF centre, int number) {
    // A cap seen slightly from the front: the skirt widens towards the bottom.
    const QRectF base = around(centre + QPointF(0, 4), 66, 58);
    // The 66 × 58 skirt, centred 4 pixels low, is drawn first; the 50 × 42 top, centred 2 pixels
    // high, covers it and leaves 2 pixels of skirt above and 14 below.
    QPainterPath skirt;
    skirt.addRoundedRect(base, 10, 10);
    QLinearGradient side(base.topLeft(), base.bottomLeft());
    side.setColorAt(0, palette::keyCapTop.lighter(120));
    side.setColorAt(1, palette::keyCap.darker(120));
    painter.setPen(linePen(1.8, withAlpha(palette::text, 170)));
    painter.setBrush(side);
    painter.drawPath(skirt);
    const QRectF top = around(centre - QPointF(0, 2), 50, 42);
    QLinearGradient face(top.topLeft(), top.bottomLeft());
    face.setColorAt(0, palette::keyCapTop.lighter(160));
    face.setColorAt(1, palette::keyCapTop.lighter(110));
    painter.setPen(linePen(1.2, withAlpha(palette::text, 110)));
    painter.setBrush(face);
    painter.drawRoundedRect(top, 8, 8);
    painter.setPen(palette::text);
    // Two-digit numbers drop from 22 to 19 points so that G10..G17 fit the 50-pixel top.
    painter.setFont(uiFont(number >= 10 ? 19 : 22, QFont::Bold));
    painter.drawText(top, Qt::AlignCenter, QStringLiteral("G%1").arg(number));
}

void keyGrid(QPainter& painter, QPointF centre, const KeyGrid& keys) {
    const qreal key = 19;
    const qreal step = 24;
    // Keys are numbered row by row, with i % 3 as the column and i / 3 as the row. Each 19-pixel
    // key is centred in a 24-pixel cell, and the 72-pixel grid is centred on the point, so key 4's
    // top-left sits at centre − 9.5 on both axes.
    for (int i = 0; i < 9; ++i) {
        const QRectF rect(centre.x() - 1.5 * step + (i % 3) * step + (step - key) / 2,
                          centre.y() - 1.5 * step + (i / 3) * step + (step - key) / 2, key, key);
        const Key state = keys[static_cast<std::size_t>(i)];
        // Dark and PressedDark draw a dark key and every other state a lit one; both pressed
        // states also get the ripple.
        if (state == Key::Dark || state == Key::PressedDark) darkKeyFill(painter, rect, 4);
        else litKeyFill(painter, rect, 4);
        if (state == Key::PressedLit || state == Key::PressedDark) ripple(painter, rect);
    }
}

void breathing(QPainter& painter, QPointF centre) {
    QPainterPath wave;
    const qreal width = 76;
    // The 77 points span one full sine period across 76 pixels; the minus sign makes the first
    // half rise on screen, peaking 17 pixels above the centre at i = 19.
    for (int i = 0; i <= 76; ++i) {
        const qreal x = centre.x() - width / 2 + i;
        const qreal y = centre.y() - 17 * std::sin(i / width * 2 * std::numbers::pi);
        if (i == 0) wave.moveTo(x, y);
        else wave.lineTo(x, y);
    }
    QLinearGradient stroke(centre.x() - width / 2, 0, centre.x() + width / 2, 0);
    stroke.setColorAt(0, withAlpha(palette::violet.lighter(170), 120));
    stroke.setColorAt(0.25, palette::accentBright);
    stroke.setColorAt(0.75, palette::violet.lighter(170));
    stroke.setColorAt(1, withAlpha(palette::accentBright, 120));
    painter.setPen(QPen(QBrush(stroke), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave);
}

void marquee(QPainter& painter, QPointF centre) {
    const qreal key = 15;
    const qreal step = 18;
    for (int i = 0; i < 5; ++i) {
        // The five 15-pixel keys sit in 18-pixel cells, 90 pixels across, and are raised 6 pixels
        // above the centre to leave room for the arrow 16 pixels below it.
        const QRectF rect(centre.x() - 2.5 * step + i * step + (step - key) / 2, centre.y() - key / 2 - 6, key, key);
        // Key 3 is lit; keys 0..2 get a red overlay at alpha 60, 115 and 170, a trail that grows
        // towards it, and key 4 stays plain dark.
        if (i == 3) {
            litKeyFill(painter, rect, 3);
        } else {
            darkKeyFill(painter, rect, 3);
            if (i < 3) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(withAlpha(palette::accentBright, 60 + 55 * i));
                painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 2.5, 2.5);
            }
        }
    }
    QPainterPath arrow;
    const qreal y = centre.y() + 16;
    arrow.moveTo(centre.x() - 36, y);
    arrow.lineTo(centre.x() + 36, y);
    arrow.moveTo(centre.x() + 29, y - 6);
    arrow.lineTo(centre.x() + 36, y);
    arrow.lineTo(centre.x() + 29, y + 6);
    painter.setPen(linePen(2.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arrow);
}

void recording(QPainter& painter, QPointF centre, const KeyGrid& keys) {
    // The grid moves 4 pixels up and left. The record dot is drawn afterwards at (+27, +27) over
    // an 11-pixel disc in the window colour, which covers the corner of the bottom-right key and
    // sets the dot apart from the grid.
    keyGrid(painter, centre - QPointF(4, 4), keys);
    const QPointF dot = centre + QPointF(27, 27);
    painter.setPen(linePen(2.5, palette::text));
    painter.setBrush(palette::window);
    painter.drawEllipse(dot, 11, 11);
    QRadialGradient fill(dot - QPointF(2, 2), 9);
    fill.setColorAt(0, palette::accentBright.lighter(130));
    fill.setColorAt(1, palette::accent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(dot, 7, 7);
}

void saved(QPainter& painter, QPointF centre) {
    painter.setPen(linePen(3.5));
    painter.setBrush(withAlpha(palette::accent, 70));
    painter.drawEllipse(centre, 30, 30);
    QPainterPath tick;
    tick.moveTo(centre + QPointF(-14, 1));
    tick.lineTo(centre + QPointF(-4, 11));
    tick.lineTo(centre + QPointF(15, -10));
    painter.setPen(linePen(5.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

void brightness(QPainter& painter, QPointF centre, int level) {
    constexpr int kRays = 8;
    for (int i = 0; i < kRays; ++i) {
        const qreal angle = -90 + 45.0 * i;
        // The rays go clockwise from the top, and level n lights the first 2n of them: level 2
        // lights the top, upper-right, right and lower-right rays, and level 4 or higher lights
        // all eight; level 0 also greys the core.
        const bool lit = i < level * 2;
        painter.setPen(linePen(4, lit ? palette::accentBright : kDim));
        painter.drawLine(onCircle(centre, 23, angle), onCircle(centre, 33, angle));
    }
    QRadialGradient core(centre - QPointF(4, 4), 18);
    core.setColorAt(0, level == 0 ? palette::mutedText : palette::text);
    core.setColorAt(1, level == 0 ? palette::border : palette::accentBright);
    painter.setPen(linePen(2, withAlpha(palette::text, level == 0 ? 120 : 230)));
    painter.setBrush(core);
    painter.drawEllipse(centre, 14, 14);
}

}  // namespace zr::skingen::glyph
