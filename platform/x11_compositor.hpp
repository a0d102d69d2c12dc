#pragma once

struct xcb_connection_t;

namespace zr::platform {

// Whether a compositing manager runs on the X display's default screen: it
// owns the selection _NET_WM_CM_S<screen>. Without one the server shows a
// window's pixels as they are, alpha ignored.
bool x11CompositorRunning(xcb_connection_t* connection);

}  // namespace zr::platform
