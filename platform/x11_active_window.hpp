#pragma once

#include "platform/active_window.hpp"

#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace zr::platform {

// The window in front on an X display (X11 sessions, and X11 programs under
// XWayland), as the window manager announces it in the root window's
// _NET_ACTIVE_WINDOW. Only that property's changes wake the reader: nothing
// is polled.
class X11ActiveWindow final : public ActiveWindow {
public:
    // From $DISPLAY; nothing when no X server answers.
    static std::optional<X11ActiveWindow> connect();

    X11ActiveWindow(X11ActiveWindow&&) noexcept;
    X11ActiveWindow& operator=(X11ActiveWindow&&) noexcept;
    ~X11ActiveWindow() override;

    int fd() const override;
    bool takeEvents() override;
    bool broken() const override;
    // The executable is read from /proc through the window's _NET_WM_PID.
    ActiveApplication current() const override;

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
