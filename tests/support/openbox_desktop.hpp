#pragma once

#include "support/process.hpp"
#include "support/virtual_x_server.hpp"
#include "support/wait_until.hpp"

#include <memory>
#include <optional>
#include <string>

namespace zr::test {

// An X11 session for one test: a private X server managed by openbox, named
// by DISPLAY, with neither a Wayland display nor a Qt platform set.
class OpenboxDesktop {
public:
    // Why no such session can run here, or nothing.
    static std::optional<std::string> unavailable() {
        if (!onPath("Xvfb") || !onPath("openbox") || !onPath("xdotool")) return "Xvfb, openbox or xdotool missing";
        return std::nullopt;
    }

    OpenboxDesktop() {
        if (!server_.display()) return;
        display_.emplace("DISPLAY", *server_.display());
        windowManager_ = std::make_unique<Process>("/usr/bin/env", std::vector<std::string>{"openbox", "--sm-disable"});
        // Windows mapped before it manages the display take no focus; it names
        // the current desktop once it does.
        running_ = waitUntil([&] { return run(xdotool_, {"get_desktop"}).code == 0; });
    }

    bool running() const { return running_; }
    const std::string& xdotool() const { return xdotool_; }

private:
    std::string xdotool_ = findOnPath("xdotool").value_or("xdotool");
    VirtualXServer server_;
    std::optional<ScopedEnvironment> display_;
    ScopedEnvironment wayland_{"WAYLAND_DISPLAY", std::nullopt};
    ScopedEnvironment platform_{"QT_QPA_PLATFORM", std::nullopt};
    std::unique_ptr<Process> windowManager_;
    bool running_ = false;
};

}  // namespace zr::test
