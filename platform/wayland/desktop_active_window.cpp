/*
 * Picks the first source that connects: foreign-toplevel management first, then an X11 watcher
 * moved onto the heap.
 */
#include "platform/wayland/desktop_active_window.hpp"

#include "platform/wayland/foreign_toplevel_window.hpp"
#include "platform/x11_active_window.hpp"

namespace zr::platform {

std::unique_ptr<ActiveWindow> connectActiveWindow() {
    if (auto wayland = connectForeignToplevelWindow()) return wayland;
    if (auto x11 = X11ActiveWindow::connect()) return std::make_unique<X11ActiveWindow>(std::move(*x11));
    return nullptr;
}

}  // namespace zr::platform
