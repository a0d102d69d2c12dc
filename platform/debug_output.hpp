#pragma once

#include <string_view>

namespace zr::platform {

// The programs' debug lines are wanted only when ZR440_DEBUG=1 is set; under
// the systemd user unit they then land in the journal.
bool debugOutputRequested();

// Writes the text to standard error in one write, so that lines of
// concurrent writers do not interleave.
void writeStandardError(std::string_view text);

}  // namespace zr::platform
