/*
 * Writes diagnostic text to standard error with a syslog priority on every line, the debug text
 * only when requested at construction.
 */
#include "hid/service/diagnostics.hpp"

#include "platform/debug_output.hpp"

#include <algorithm>
#include <string>

namespace zr::hid {

namespace {

std::string withPriority(std::string_view priority, std::string_view text) {
    std::string prefixed;
    for (std::size_t start = 0; start < text.size();) {
        // Each slice runs through its line feed, or to the text's end if none follows: "a\nb"
        // becomes "<7>a\n<7>b"; empty text yields nothing.
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        prefixed.append(priority).append(text.substr(start, end - start));
        start = end;
    }
    return prefixed;
}

}  // namespace

StandardErrorDiagnostics::StandardErrorDiagnostics() : debug_(platform::debugOutputRequested()) {}

void StandardErrorDiagnostics::debug(std::string_view line) {
    if (debug_) platform::writeStandardError(withPriority("<7>", line));
}

void StandardErrorDiagnostics::error(std::string_view line) {
    platform::writeStandardError(withPriority("<3>", line));
}

}  // namespace zr::hid
