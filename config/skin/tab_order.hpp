#pragma once

#include <QWidget>

namespace zr::skin {

// Puts every control of `window` that Tab reaches into the Tab chain in
// reading order: by rows from the top, each row from the left. A control
// belongs to a row when its middle lies within the row's first control.
// Called again when the window moves its controls (a page that takes the
// keyboard picture to another place).
void ArrangeTabOrder(QWidget& window);

}  // namespace zr::skin
