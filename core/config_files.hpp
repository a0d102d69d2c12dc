#pragma once

#include "core/config_record.hpp"

#include <filesystem>

namespace zr {

// A configuration file has the settings file's format at a path of the user's
// choice. Export replaces the record's values in place and keeps everything
// else in an existing file, including its encoding.
[[nodiscard]] bool exportConfiguration(const ConfigRecord& record, const std::filesystem::path& path);

// Defaults, then whatever the file holds, then clamp: always a valid record,
// whatever the file is.
ConfigRecord importConfiguration(const std::filesystem::path& path);

}  // namespace zr
