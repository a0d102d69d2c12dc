#pragma once

#include "core/config_record.hpp"
#include "core/settings_file.hpp"
#include "platform/folders.hpp"

#include <memory>

namespace zr::test {

// What the settings file holds now, over the defaults.
inline std::unique_ptr<ConfigRecord> storedRecord() {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    readRecord(*record, platform::settingsFile());
    return record;
}

}  // namespace zr::test
