#pragma once

#include "core/config_record.hpp"
#include "hid/memory_images.hpp"
#include "hid/virtual_key_codes.hpp"

namespace zr {

KeyTable encodeKeyTable(const GroupBlock& group, const VirtualKeyCodes& codes);

// Into buttonInfo, the lighting fields (not the patterns), the macro headers
// and the extra keys.
void decodeKeyTable(const KeyTable& table, GroupBlock& group);

}  // namespace zr
