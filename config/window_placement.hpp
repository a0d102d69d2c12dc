#pragma once

#include <functional>

class QObject;
class QWidget;

namespace zr::config {

// Moves a top-level window so that its centre lies on its parent's centre,
// or on the centre of the screen's work area when it has no parent.
void CentreOnParent(QWidget& window);

// Lets the user drag the window by the mouse button just pressed on its
// background: the window manager moves it once the pointer moves with the
// button held; nothing happens while the window has no native window yet.
void DragByBackground(QWidget& window);

// Calls `changed` after every change of the display while `receiver` lives:
// a screen added or removed (a monitor plugged in or unplugged), or the size
// or place of any screen, also of one added later.
void FollowDisplayChanges(QObject& receiver, const std::function<void()>& changed);

}  // namespace zr::config
