/*
 * Draws key caps in three light states. capFace derives a top face from a cap's box, and
 * paintCapBody fills the skirt and face with each state's gradients and rims. printColour,
 * paintPrint and centredText turn a legend into a filled, optionally glowing path on that face.
 */
#include "tools/skin-generator/keycap_drawing.hpp"

#include "tools/skin-generator/paint_kit.hpp"
#include "tools/skin-generator/style.hpp"
#include "tools/skin-generator/surface_drawing.hpp"

#include <QFontMetricsF>
#include <QLinearGradient>

namespace zr::skingen::winskin {
// The insets leave more skirt below the face than above it; a 29 × 27 cap gets a 24 × 21.5 face.
QRectF capFace(const QRectF& cap) { return cap.adjusted(2.5, 1.5, -2.5, -4.0); }

void paintCapBody(QPainter& painter, const QPainterPath& outline, const QPainterPath& top, CapLight light) {
    const QRectF bounds = outline.boundingRect();
    const QRectF face = top.boundingRect();
    // The painter state is saved and restored so the antialiasing hint does not outlast the call.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (light) {
        case CapLight::Rest:
            painter.fillPath(outline, verticalGradient(bounds, QColor(0x23, 0x25, 0x2C), QColor(0x14, 0x15, 0x19)));
            painter.strokePath(outline, QPen(QColor(0x0A, 0x0A, 0x0D), 1.0));
            painter.fillPath(top, verticalGradient(face, palette::keyCapTop, palette::keyCap));
            painter.strokePath(top, QPen(verticalGradient(face, withAlpha(Qt::white, 34), withAlpha(Qt::white, 0)), 1.0));
            break;
        case CapLight::Selected:
            painter.fillPath(outline, verticalGradient(bounds, QColor(0x4A, 0x16, 0x1B), QColor(0x26, 0x0C, 0x10)));
            painter.fillPath(top, verticalGradient(face, QColor(0x52, 0x1F, 0x26), QColor(0x34, 0x13, 0x18)));
            painter.strokePath(top,
                               QPen(verticalGradient(face, withAlpha(QColor(0xFF, 0x9A, 0x90), 90), withAlpha(Qt::white, 0)), 1.0));
            // The rim is stroked last so it lies over the edge of the face.
            painter.strokePath(outline, QPen(palette::litEdge, 1.3));
            break;
        case CapLight::Backlit:
            painter.fillPath(outline, verticalGradient(bounds, QColor(0x33, 0x1C, 0x21), QColor(0x3A, 0x12, 0x16)));
            painter.fillPath(top, verticalGradient(face, QColor(0x3A, 0x2C, 0x32), QColor(0x2B, 0x22, 0x28)));
            painter.strokePath(top, QPen(verticalGradient(face, withAlpha(Qt::white, 30), withAlpha(Qt::white, 0)), 1.0));
            painter.strokePath(outline,
                               QPen(verticalGradient(bounds, withAlpha(palette::accent, 120), palette::accentBright), 1.2));
            break;
    }
    painter.restore();
}

QColor printColour(CapLight light) {
    switch (light) {
        case CapLight::Selected: return Qt::white;
        case CapLight::Backlit: return QColor(0xFF, 0x8C, 0x80);
        case CapLight::Rest: break;
    }
    // Rest, and any value outside the three states, gets the light grey.
    return QColor(0xC4, 0xC7, 0xD1);
}

void paintPrint(QPainter& painter, const QPainterPath& print, CapLight light) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The glow is painted before the fill so it sits under the print: strength 150 when backlit,
    // 90 when selected, none at rest.
    if (light != CapLight::Rest) paintGlow(painter, print, palette::accent, 3, light == CapLight::Backlit ? 150 : 90);
    painter.fillPath(print, printColour(light));
    painter.restore();
}

QPainterPath centredText(const QString& text, const QFont& font, QPointF centre) {
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    QPainterPath path;
    // The text starts half its advance width left of the centre, with its baseline half the cap
    // height below it, so capitals are centred both ways. Text 20 wide with cap height 7 round
    // (100, 50) starts at (90, 53.5).
    path.addText(QPointF(centre.x() - width / 2, centre.y() + metrics.capHeight() / 2), font, text);
    return path;
}

}  // namespace zr::skingen::winskin
