#pragma once

#include "core/config_record.hpp"

#include <memory>

namespace zr::test {

// A record with its defaults, on the heap: a whole record holds every macro
// slot and is large.
inline std::unique_ptr<ConfigRecord> defaultRecord() {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    return record;
}

}  // namespace zr::test
