#pragma once

#include "tests/support/process.hpp"
#include "tests/support/virtual_x_server.hpp"

#include <optional>
#include <string>

namespace zr::test {

// A D-Bus session bus of its own for one test, ended with the object; the
// programs the test starts reach it through DBUS_SESSION_BUS_ADDRESS while
// the object lives.
class PrivateSessionBus {
public:
    PrivateSessionBus()
        : daemon_("/usr/bin/env", {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"}),
          address_(daemon_.readLine()),
          environment_("DBUS_SESSION_BUS_ADDRESS", address_.empty() ? std::nullopt : std::optional(address_)) {}

    bool running() const { return !address_.empty(); }
    const std::string& address() const { return address_; }

private:
    Process daemon_;
    std::string address_;
    ScopedEnvironment environment_;
};

}  // namespace zr::test
