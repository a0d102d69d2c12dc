#pragma once

#include <filesystem>

namespace zr::platform {

// Makes room to bind a Unix socket at `path`. A socket that nothing listens on
// any more (left by a program that died) is removed; a live socket of any
// type, or a file that is not a socket, is never touched. False when the path
// stays taken.
bool clearStaleSocket(const std::filesystem::path& path);

}  // namespace zr::platform
