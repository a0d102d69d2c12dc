#include "core/config_files.hpp"

#include "core/settings_file.hpp"

namespace zr {

bool exportConfiguration(const ConfigRecord& record, const std::filesystem::path& path) {
    return writeRecord(record, path);
}

ConfigRecord importConfiguration(const std::filesystem::path& path) {
    ConfigRecord record;
    setDefaults(record);
    readRecord(record, path);
    clamp(record);
    return record;
}

}  // namespace zr
