/*
 * Builds each key cap's print as one filled path and passes it to paintPrint, so letters, symbol
 * pairs and drawn glyphs all take the same colour for a given light. paintKeyPrint picks the
 * layout: a key with gKey 0 gets its legend centred a pixel above the middle of its print area,
 * and any other key gets its legend low in the area and a small "G" mark in the upper right,
 * filled in a colour of its own. legend chooses between a glyph, a shifted pair, a large single
 * character and a word shrunk to fit. Glyphs are centre lines turned into outlines and united with
 * arrow heads, so they fill like text.
 */
#include "tools/skin-generator/key_prints.hpp"

#include "tools/skin-generator/paint_kit.hpp"
#include "tools/skin-generator/style.hpp"
#include "tools/skin-generator/surface_drawing.hpp"

#include <QFontMetricsF>
#include <QPainterPathStroker>

#include <cmath>

namespace zr::skingen::winskin {
namespace {

// Turns centre lines into an outline of the given width with round caps and joins, so they can be
// united with other shapes and filled instead of stroked.
QPainterPath stroked(const QPainterPath& lines, qreal width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(lines);
}

// A triangle with its point at tip and its base through back, at right angles to the line between
// them and halfWidth to each side; tip and back must differ, because the length divides. For tip
// (0, -4), back (0, 3) and halfWidth 5 the base runs from (-5, 3) to (5, 3).
QPainterPath arrowHead(QPointF tip, QPointF back, qreal halfWidth) {
    const QPointF along = tip - back;
    const QPointF across(-along.y(), along.x());
    const qreal length = std::hypot(along.x(), along.y());
    const QPointF side = across / length * halfWidth;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(back + side);
    head.lineTo(back - side);
    head.closeSubpath();
    return head;
}

QPainterPath glyph(KeyGlyph kind, QPointF c) {
    QPainterPath path;
    switch (kind) {
        case KeyGlyph::Backspace: {
            QPainterPath shaft;
            shaft.moveTo(c.x() + 8, c.y());
            shaft.lineTo(c.x() - 4, c.y());
            // The shaft runs from 8 pixels right of the centre to 4 left of it; the head's base is
            // at 3 left, so the shaft's end lies inside the head and the union makes one shape.
            path = stroked(shaft, 1.5).united(arrowHead(QPointF(c.x() - 8, c.y()), QPointF(c.x() - 3, c.y()), 3.5));
            break;
        }
        case KeyGlyph::Enter: {
            QPainterPath hook;
            // The hook comes down from the upper right, turns left 2 pixels below the centre, and
            // the head points left along that same line.
            hook.moveTo(c.x() + 6, c.y() - 4);
            hook.lineTo(c.x() + 6, c.y() + 2);
            hook.lineTo(c.x() - 3, c.y() + 2);
            path =
                stroked(hook, 1.4).united(arrowHead(QPointF(c.x() - 7, c.y() + 2), QPointF(c.x() - 2.5, c.y() + 2), 3));
            break;
        }
        case KeyGlyph::ArrowUp: path = arrowHead(c + QPointF(0, -4), c + QPointF(0, 3), 5); break;
        case KeyGlyph::ArrowDown: path = arrowHead(c + QPointF(0, 4), c + QPointF(0, -3), 5); break;
        case KeyGlyph::ArrowLeft: path = arrowHead(c + QPointF(-4, 0), c + QPointF(3, 0), 5); break;
        case KeyGlyph::ArrowRight: path = arrowHead(c + QPointF(4, 0), c + QPointF(-3, 0), 5); break;
        case KeyGlyph::Super:
            // Four rounded squares of 4 pixels on a 5-pixel pitch, a 2 by 2 grid 9 pixels across
            // from 4.5 left of the centre to 4.5 right.
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 2; ++column)
                    path.addRoundedRect(QRectF(c.x() - 4.5 + column * 5, c.y() - 4.5 + row * 5, 4, 4), 0.8, 0.8);
            break;
        case KeyGlyph::Menu: {
            QPainterPath lines;
            lines.addRoundedRect(QRectF(c.x() - 4.5, c.y() - 5.5, 9, 11), 1.5, 1.5);
            for (int line = 0; line < 3; ++line) {
                lines.moveTo(c.x() - 2, c.y() - 2.5 + line * 2.5);
                lines.lineTo(c.x() + 2, c.y() - 2.5 + line * 2.5);
            }
            path = stroked(lines, 1.1);
            break;
        }
        case KeyGlyph::None: break;
    }
    return path;
}

// A word in the largest print up to `size` that fits `width`.
QFont wordFont(const QString& word, qreal size, qreal width) {
    QFont font = uiFont(size, QFont::DemiBold);
    // Shrinks by half a point while the word is too wide, stopping at 6 points even if it still
    // does not fit: from 8.5 it can step down to 8, 7.5 and so on to 6.
    while (size > 6 && QFontMetricsF(font).horizontalAdvance(word) > width)
        font = uiFont(size -= 0.5, QFont::DemiBold);
    return font;
}

// Legends of single letters and digits are large; words and symbol pairs
// share the face in smaller print.
QPainterPath legend(const KeyCap& key, QPointF c, qreal width) {
    // The Enter key carries both its word, 3 pixels above the centre, and its arrow glyph 9 pixels
    // below it.
    if (key.glyph == KeyGlyph::Enter) {
        QPainterPath path = centredText(key.legend, wordFont(key.legend, 8.5, width), c + QPointF(0, -3));
        return path.united(glyph(KeyGlyph::Enter, c + QPointF(0, 9)));
    }
    if (key.glyph != KeyGlyph::None) return glyph(key.glyph, c);
    // A shifted pair puts the shifted symbol 5 pixels above the centre and the base symbol 5
    // below, both at 9 points.
    if (!key.shifted.isEmpty()) {
        const QFont font = uiFont(9, QFont::DemiBold);
        QPainterPath path = centredText(key.shifted, font, c + QPointF(0, -5));
        path.addPath(centredText(key.legend, font, c + QPointF(0, 5)));
        return path;
    }
    if (key.legend.size() == 1) return centredText(key.legend, uiFont(11, QFont::DemiBold), c);
    // Two pixels are kept off the width so that a word shrunk to fit still clears the face's
    // edges.
    return centredText(key.legend, wordFont(key.legend, 8.5, width - 2), c);
}

// The colour of the G-key mark for each light, kept apart from the print colour of the legend.
QColor gKeyColour(CapLight light) {
    switch (light) {
        case CapLight::Selected: return QColor(0xFF, 0xC8, 0xE8);
        // The red of the accent falls under 4.5:1 on a backlit face; the
        // key's own print colour does not.
        case CapLight::Backlit: return printColour(light);
        case CapLight::Rest: break;
    }
    // Light enough for 4.5:1 on the cap face: the label is small print.
    return QColor(0xD0, 0x88, 0xD4);
}

}  // namespace

void paintKeyPrint(QPainter& painter, const KeyCap& key, CapLight light) {
    const QRectF area = keyPrintArea(key);
    // A gKey of 0 means the key carries no G mark and takes the plain centred layout.
    if (key.gKey == 0) {
        paintPrint(painter, legend(key, area.center() + QPointF(0, -1), area.width()), light);
        return;
    }
    // Keypad keys carry the G-key they double as in the upper right corner
    // and their own legend below it, at the left for single characters.
    const bool single = key.legend.size() == 1;
    // A single character is centred 7 pixels in from the area's left edge; longer legends stay
    // centred across the width, both 7.5 pixels above the bottom.
    const QPointF centre(single ? area.left() + 7 : area.center().x(), area.bottom() - 7.5);
    paintPrint(painter, legend(key, centre, area.width()), light);
    // The mark's centre sits 8.5 pixels in from the right edge and 5 below the top: for gKey 3 it
    // reads "G3".
    const QPainterPath mark = centredText(QStringLiteral("G%1").arg(key.gKey), uiFont(7.5, QFont::Bold),
                                          QPointF(area.right() - 8.5, area.top() + 5));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(mark, gKeyColour(light));
    painter.restore();
}

}  // namespace zr::skingen::winskin
