#pragma once

#include "platform/active_window.hpp"

#include <memory>

namespace zr::platform {

// The window in front as a compositor with foreign-toplevel management
// (sway, Hyprland, labwc, Wayfire) announces it: the activated toplevel's app
// id, for native Wayland and XWayland windows alike. The protocol tells no
// process, so the app id alone names the application. Only the compositor's
// events about toplevels wake the reader.
//
// From $WAYLAND_DISPLAY; nothing when it is unset, no compositor answers or
// the compositor does not offer the protocol.
std::unique_ptr<ActiveWindow> connectForeignToplevelWindow();

}  // namespace zr::platform
