#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// Key caps as the keyboard picture, the G badges and the switch-key box draw
// them: a darker skirt, a lighter top face and the print on it.
namespace zr::skingen::winskin {

enum class CapLight {
    Rest,      // unlit cap, light grey print
    Selected,  // chosen or hovered: red rim, dark red face, white print
    Backlit,   // the key's light on: red light through the print and round the rim
};

// The top face of a cap whose outline has the bounding box `cap`.
QRectF capFace(const QRectF& cap);

// Skirt and top face of the cap with outline `outline` and top face `face`.
void paintCapBody(QPainter& painter, const QPainterPath& outline, const QPainterPath& face, CapLight light);

// The colour print is drawn in, by light.
QColor printColour(CapLight light);

// Fills `print` (text or marks as a path) in the light's colour; backlit and
// selected prints glow.
void paintPrint(QPainter& painter, const QPainterPath& print, CapLight light);

// A path of `text` centred on `centre` in `font`.
QPainterPath centredText(const QString& text, const QFont& font, QPointF centre);

}  // namespace zr::skingen::winskin
