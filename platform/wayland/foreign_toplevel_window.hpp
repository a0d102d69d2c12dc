#pragma once

#include "platform/active_window.hpp"

#include <memory>
#include <optional>

namespace zr::platform {

// The window in front as a compositor with foreign-toplevel management
// (sway, Hyprland, labwc, Wayfire) announces it: the activated toplevel's app
// id, for native Wayland and XWayland windows alike. The protocol tells no
// process, so the app id alone names the application. Only the compositor's
// events about toplevels wake the reader.
class ForeignToplevelWindow final : public ActiveWindow {
public:
    // From $WAYLAND_DISPLAY; nothing when it is unset, no compositor answers
    // or the compositor does not offer the protocol.
    static std::optional<ForeignToplevelWindow> connect();

    ForeignToplevelWindow(ForeignToplevelWindow&&) noexcept;
    ForeignToplevelWindow& operator=(ForeignToplevelWindow&&) noexcept;
    ~ForeignToplevelWindow() override;

    int fd() const override;
    bool takeEvents() override;
    bool broken() const override;
    ActiveApplication current() const override;

private:
    struct Connection;
    explicit ForeignToplevelWindow(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
};

}  // namespace zr::platform
