#pragma once

#include "core/config_record.hpp"
#include "hid/memory_images.hpp"

namespace zr {

// Bytes 54..56 are the keyboard's own: they come from retained, the block as
// last read from the keyboard.
SettingsBlock encodeSettingsBlock(const ConfigRecord& record, const SettingsBlock& retained);

// While arrivalFlag is set only mode and profile are taken, and the flag is
// cleared; otherwise the global settings, normalLight and every hot-key row.
void decodeSettingsBlock(const SettingsBlock& block, ConfigRecord& record, bool& arrivalFlag);

}  // namespace zr
