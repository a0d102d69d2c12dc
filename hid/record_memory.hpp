#pragma once

#include "core/config_record.hpp"
#include "hid/virtual_key_codes.hpp"

#include <cstdint>
#include <span>

namespace zr {

// Puts every image of `record` at its place in a keyboard memory of
// kMemorySize bytes, as a full download leaves them: the settings block (its
// keyboard's own bytes left as they are), each profile's key table, patterns
// and the macro images that exist. Nothing else changes. A keyboard out of
// the box holds the images of the default record.
void writeRecordImages(const ConfigRecord& record, const VirtualKeyCodes& codes, std::span<std::uint8_t> memory);

}  // namespace zr
