#pragma once

#include "platform/active_window.hpp"

#include <memory>

namespace zr::platform {

// The one place that picks how the window in front is followed. A compositor
// with foreign-toplevel management sees native and XWayland windows alike,
// so it wins when it is there; otherwise the X display's _NET_ACTIVE_WINDOW
// (an X11 session, or XWayland under GNOME and KDE Plasma, where only X11
// programs are seen). Nothing when neither answers.
std::unique_ptr<ActiveWindow> connectActiveWindow();

}  // namespace zr::platform
