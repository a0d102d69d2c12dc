#pragma once

#include <sys/un.h>

#include <filesystem>
#include <optional>

namespace zr::platform {

// The address of a Unix socket at `path`; nothing when the path is too long.
std::optional<sockaddr_un> socketAddress(const std::filesystem::path& path);

}  // namespace zr::platform
