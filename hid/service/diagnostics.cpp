#include "hid/service/diagnostics.hpp"

#include "platform/debug_output.hpp"

namespace zr::hid {

StandardErrorDiagnostics::StandardErrorDiagnostics() : debug_(platform::debugOutputRequested()) {}

void StandardErrorDiagnostics::debug(std::string_view line) {
    if (debug_) platform::writeStandardError(line);
}

void StandardErrorDiagnostics::error(std::string_view line) { platform::writeStandardError(line); }

}  // namespace zr::hid
