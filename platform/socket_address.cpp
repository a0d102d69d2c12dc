/*
 * Builds a Unix socket address from a filesystem path, refusing any path that would not fit.
 */
#include "platform/socket_address.hpp"

#include <sys/socket.h>

#include <cstring>
#include <string>

namespace zr::platform {

std::optional<sockaddr_un> socketAddress(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // The test is >= because the terminating NUL must fit as well: with Linux's 108-byte sun_path,
    // 107 characters is the longest path.
    if (text.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

}  // namespace zr::platform
