#pragma once

#include <QColor>
#include <QImage>

namespace zr::skingen {

// The 16 × 16 icons of the macro event list, on black (the list draws black
// as transparent and shows only the top-left 13 × 13 pixels): an arrow
// pointing down for a pressed key, up for a released one.
QImage pressedArrow();
QImage releasedArrow();

}  // namespace zr::skingen
