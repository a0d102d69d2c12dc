#pragma once

#include "tools/skin-generator/window_layout.hpp"

#include <QPainter>

// The parts of window pictures that are not controls.
namespace zr::skingen::winskin {

void paintOrnament(QPainter& painter, const Ornament& ornament);

// A recessed panel, darker than the window around it.
void paintRecessedPanel(QPainter& painter, const QRect& panel);

// Fine diagonal grain over title bars.
void paintDiagonalGrain(QPainter& painter, const QRectF& area);

// The empty track of the progress bar and the full bar in it.
void paintProgressTrack(QPainter& painter, const QRect& rect, qreal radius);
void paintProgressFill(QPainter& painter, const QRect& rect, qreal radius);

}  // namespace zr::skingen::winskin
