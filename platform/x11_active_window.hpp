#pragma once

#include "core/auto_profile_match.hpp"

#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace zr::platform {

// The window in front on an X display (X11 sessions, and X11 programs under
// XWayland), as the window manager announces it in the root window's
// _NET_ACTIVE_WINDOW. Only that property's changes wake the reader: nothing
// is polled.
class X11ActiveWindow {
public:
    // From $DISPLAY; nothing when no X server answers.
    static std::optional<X11ActiveWindow> connect();

    X11ActiveWindow(X11ActiveWindow&&) noexcept;
    X11ActiveWindow& operator=(X11ActiveWindow&&) noexcept;
    ~X11ActiveWindow();

    // Readable when the server has sent something.
    int fd() const;
    // Takes everything the server sent; true when the active window changed.
    // False too once the connection has broken (see broken()).
    bool takeEvents();
    bool broken() const;

    // The application of the active window; all fields empty when no window
    // is active or it tells nothing about itself. The executable is read
    // from /proc through the window's _NET_WM_PID.
    ActiveApplication current() const;

private:
    struct Connection;
    explicit X11ActiveWindow(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
};

// The file name of a process's executable; empty when it cannot be read
// (another user's process, one that has ended, or one of another PID
// namespace, as in a container).
std::string executableOfProcess(std::uint32_t pid);

}  // namespace zr::platform
