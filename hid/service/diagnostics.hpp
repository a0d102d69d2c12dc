#pragma once

#include <string_view>

namespace zr::hid {

// Where the service's diagnostics go: debug lines (the fixed texts of the
// report layer and the device link) only on request, errors always. Each
// text ends in a line feed.
class Diagnostics {
public:
    virtual ~Diagnostics() = default;
    virtual void debug(std::string_view line) = 0;
    virtual void error(std::string_view line) = 0;
};

// Standard error, with the debug lines only when ZR440_DEBUG=1 is set. Each
// line starts with its syslog priority ("<7>" debug, "<3>" error), which the
// journal takes off and keeps, so `journalctl -p err` finds the errors.
class StandardErrorDiagnostics final : public Diagnostics {
public:
    StandardErrorDiagnostics();
    void debug(std::string_view line) override;
    void error(std::string_view line) override;

private:
    bool debug_;
};

}  // namespace zr::hid
