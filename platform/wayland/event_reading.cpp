/*
 * Runs libwayland's prepare, read or cancel, and dispatch sequence once with a zero poll timeout,
 * so the call never blocks.
 */
#include "platform/wayland/event_reading.hpp"

#include <poll.h>

#include <wayland-client.h>

namespace zr::platform::wayland {

bool dispatchWithoutWaiting(wl_display* display) {
    // prepare_read refuses while events are already queued; those have to be dispatched before
    // this thread may read.
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0) return false;
    wl_display_flush(display);
    pollfd readable{wl_display_get_fd(display), POLLIN, 0};
    if (::poll(&readable, 1, 0) > 0) {
        if (wl_display_read_events(display) < 0) return false;
    } else {
        wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0) return false;
    wl_display_flush(display);
    return true;
}

}  // namespace zr::platform::wayland
