/*
 * Detects a compositing manager by asking the X server for the owner of _NET_WM_CM_S<n>, where n
 * is the screen number parsed from $DISPLAY.
 */
#include "platform/x11_compositor.hpp"

#include "platform/xcb_property.hpp"

#include <cstdlib>
#include <string>

namespace zr::platform {
namespace {

using xcb::internAtom;
using xcb::Reply;

int defaultScreen() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // With DISPLAY ":0.1" the screen is 1 and the selection is _NET_WM_CM_S1; a DISPLAY that
    // cannot be parsed falls back to screen 0.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) return 0;
    std::free(host);
    return screen;
}

}  // namespace

bool x11CompositorRunning(xcb_connection_t* connection) {
    const xcb_atom_t selection = internAtom(connection, "_NET_WM_CM_S" + std::to_string(defaultScreen()));
    if (selection == XCB_ATOM_NONE) return false;
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner && owner->owner != XCB_NONE;
}

}  // namespace zr::platform
