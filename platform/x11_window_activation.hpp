#pragma once

#include <string_view>

namespace zr::platform {

// Asks the window manager of the X display in $DISPLAY to bring the managed
// window of that title to the front, as a pager or task bar does: a
// _NET_ACTIVE_WINDOW request from a tool acting for the user (source 2) with
// the server's current time, which EWMH window managers answer by restoring
// a minimised window, switching to its workspace and focusing it. False when
// no X server answers or no managed window has the title.
bool activateX11Window(std::string_view title);

}  // namespace zr::platform
