#pragma once

class QWidget;

namespace zr::config {

// Moves a top-level window so that its centre lies on its parent's centre,
// or on the centre of the screen's work area when it has no parent.
void CentreOnParent(QWidget& window);

// Lets the user drag the window by the mouse button just pressed on its
// background; nothing happens while the window has no native window yet.
void DragByBackground(QWidget& window);

}  // namespace zr::config
