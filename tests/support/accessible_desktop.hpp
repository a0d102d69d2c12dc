#pragma once

#include "support/openbox_desktop.hpp"
#include "support/process.hpp"
#include "support/session_bus.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace zr::test {

inline const std::filesystem::path kPython("/usr/bin/python3");

// An X11 session whose programs are read as a screen reader reads them: the
// openbox desktop, a private session bus and the accessibility (AT-SPI) bus on
// it, with Qt's accessibility on in the programs started afterwards, for
// pyatspi scripts run with kPython.
class AccessibleDesktop {
public:
    // Why no such session can run here, or nothing.
    static std::optional<std::string> unavailable() {
        if (auto missing = OpenboxDesktop::unavailable()) return missing;
        if (!std::filesystem::exists(kBusLauncher) || !onPath("dbus-daemon") ||
            run(kPython, {"-c", "import pyatspi"}).code != 0)
            return "the accessibility bus or pyatspi is missing";
        return std::nullopt;
    }

    bool running() const { return desktop_.running() && bus_.running(); }

private:
    static inline const std::filesystem::path kBusLauncher{"/usr/libexec/at-spi-bus-launcher"};

    OpenboxDesktop desktop_;
    PrivateSessionBus bus_;
    Process accessibilityBus_{kBusLauncher, {"--launch-immediately"}};
    ScopedEnvironment alwaysOn_{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"};
};

}  // namespace zr::test
