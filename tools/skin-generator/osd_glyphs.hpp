#pragma once

#include <QPainter>
#include <QPointF>

#include <array>

// The symbols of the on-screen display badges, each drawn in white and the
// accent colours into a box of about 76 pixels around `centre`.
namespace zr::skingen::glyph {

inline constexpr qreal kBox = 76;

// How a key of a 3 × 3 key grid is lit; a pressed key has rings around it.
enum class Key { Dark, Lit, PressedLit, PressedDark };
using KeyGrid = std::array<Key, 9>;

void profile(QPainter& painter, QPointF centre, int number);
void keyboard(QPainter& painter, QPointF centre);
void crosshair(QPainter& painter, QPointF centre);
// A key cap labelled "G" and the number of the macro key.
void macroKey(QPainter& painter, QPointF centre, int number);
void keyGrid(QPainter& painter, QPointF centre, const KeyGrid& keys);
void breathing(QPainter& painter, QPointF centre);
void marquee(QPainter& painter, QPointF centre);
// A key grid being edited: the grid with a recording dot at its corner.
void recording(QPainter& painter, QPointF centre, const KeyGrid& keys);
void saved(QPainter& painter, QPointF centre);
// A sun whose rays light up with the level, 0..4.
void brightness(QPainter& painter, QPointF centre, int level);

}  // namespace zr::skingen::glyph
