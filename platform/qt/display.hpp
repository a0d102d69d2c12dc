#pragma once

namespace zr::platform {

// Whether a Qt program can open windows here: a platform is named, or an X
// or Wayland display is. Without one Qt would abort at start; the programs
// say so on standard error and end instead.
bool displayAvailable();

// Whether a shaped window must also be translucent for its cut-outs to show
// what lies behind it: a Wayland compositor, also for the X windows of
// XWayland, draws the whole picture of a window and takes its shape only for
// where it is clicked; an X server of its own cuts the window to its shape.
// Asked of the running application.
bool shapeNeedsTranslucency();

}  // namespace zr::platform
