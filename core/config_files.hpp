#pragma once

#include "core/config_record.hpp"
#include "core/file_update.hpp"
#include "core/settings_file.hpp"

#include <filesystem>
#include <string>

namespace zr {

// A configuration file has the settings file's format at a path of the user's
// choice. Export replaces the record's values in place and keeps everything
// else in an existing file, including its encoding.
FileResult exportConfiguration(const ConfigRecord& record, const std::filesystem::path& path);

// Defaults, then whatever the file holds, then clamp: always a valid record,
// whatever the file is.
ConfigRecord importConfiguration(const std::filesystem::path& path);

// Why a file the user chose cannot be imported.
enum class ImportRefusal {
    none,
    unreadable,        // missing, unreadable or not a regular file
    notConfiguration,  // not one key of the record is found in it
};

struct ImportResult {
    ImportRefusal refusal = ImportRefusal::none;
    std::string reason;  // the system's reason when unreadable
    // Imported, but these macro keys' values were damaged: they hold their
    // defaults, everything else holds what the file said.
    MacroKeySet resetMacroKeys;

    explicit operator bool() const { return refusal == ImportRefusal::none; }
};

// The import that a user asks for: a file that cannot be read, or that holds
// not a single key of the record (empty, garbage, cut off before its first
// value), is refused and `record` stays as it was. A file with at least one
// key gives defaults for everything else, then clamp.
ImportResult importConfiguration(const std::filesystem::path& path, ConfigRecord& record);

}  // namespace zr
