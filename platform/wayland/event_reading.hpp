#pragma once

struct wl_display;

namespace zr::platform::wayland {

// Handles what the compositor has sent, reading only what is already there
// (the caller's event loop found the connection readable, or not), and sends
// the requests that handlers made. False once the connection is broken.
bool dispatchWithoutWaiting(wl_display* display);

}  // namespace zr::platform::wayland
