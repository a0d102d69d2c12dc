#pragma once

#include <string_view>

namespace zr::platform {

// Asks the window manager of the X display in $DISPLAY to bring the managed
// window of that title to the front, as a task bar does: first to the
// window's workspace (_NET_CURRENT_DESKTOP), then a _NET_ACTIVE_WINDOW
// request from a tool acting for the user (source 2) with the server's
// current time, which EWMH window managers answer by restoring a minimised
// window and focusing it. False when no X server answers or no managed
// window has the title.
bool activateX11Window(std::string_view title);

}  // namespace zr::platform
