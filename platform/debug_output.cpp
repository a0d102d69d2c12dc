#include "platform/debug_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zr::platform {

bool debugOutputRequested() {
    const char* value = std::getenv("ZR440_DEBUG");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void writeStandardError(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace zr::platform
