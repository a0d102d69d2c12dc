#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

// The whole content of a regular file; nothing for a missing, unreadable or
// non-regular file (a directory, a device).
[[nodiscard]] std::optional<std::string> readRegularFile(const std::filesystem::path& path);

// Replaces a file's content in one step that no reader or writer can see half
// done: under an exclusive lock on the file, `change` turns the current bytes
// (empty for a new file) into the new ones, which go to a temporary file in
// the same folder, reach the disk, and are renamed over the file. A new file
// is created with mode 0600; an existing file keeps its mode. Returns false,
// leaving the file untouched, when any step fails.
[[nodiscard]] bool updateFile(const std::filesystem::path& path,
                              const std::function<std::string(std::string_view)>& change);

}  // namespace zr
