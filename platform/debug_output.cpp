#include "platform/debug_output.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zr::platform {

void debugOutput(std::string_view text) {
    const char* enabled = std::getenv("ZR440_DEBUG");
    if (enabled == nullptr || std::strcmp(enabled, "1") != 0) return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace zr::platform
