/*
 * Moves a ConfigRecord to and from a file the user chooses, through the settings-file reader and
 * writer. The strict import fills a scratch record and copies it to the caller only after the file
 * proves to hold a key.
 */
#include "core/config_files.hpp"

#include "core/settings_file.hpp"

#include <memory>

namespace zr {

FileResult exportConfiguration(const ConfigRecord& record, const std::filesystem::path& path) {
    return writeRecord(record, path);
}

ConfigRecord importConfiguration(const std::filesystem::path& path) {
    ConfigRecord record;
    setDefaults(record);
    readRecord(record, path);
    clamp(record);
    return record;
}

ImportResult importConfiguration(const std::filesystem::path& path, ConfigRecord& record) {
    std::string bytes;
    if (const FileResult read = readRegularFile(path, bytes); !read)
        return {ImportRefusal::unreadable, read.reason(), {}};
    // Twelve 4928-byte macro slots in each of three groups make the record about 178 KB, so the
    // scratch copy lives on the heap.
    auto imported = std::make_unique<ConfigRecord>();
    setDefaults(*imported);
    const ProfileDocument document = ProfileDocument::parse(bytes);
    if (readRecord(*imported, document) == 0) return {ImportRefusal::notConfiguration, {}, {}};
    clamp(*imported);
    record = *imported;
    return {ImportRefusal::none, {}, refusedMacroKeys(document)};
}

}  // namespace zr
