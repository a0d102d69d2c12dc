#pragma once

#include <string_view>

namespace zr::platform {

// Writes one of the programs' fixed debug lines ("LoadPawlDll\n", ...) to
// standard error when ZR440_DEBUG is 1; otherwise does nothing.
void debugOutput(std::string_view text);

}  // namespace zr::platform
