#pragma once

#include "core/config_record.hpp"
#include "hid/memory_images.hpp"
#include "hid/virtual_key_codes.hpp"

namespace zr {

KeyTable encodeKeyTable(const GroupBlock& group, const VirtualKeyCodes& codes);

// Into buttonInfo, the lighting fields (not the patterns), the macro headers
// and the extra keys. A key whose cell sends the code it sends unremapped
// reads as not remapped (0), so the Left Ctrl code that every table carries
// at index 92 comes back as 0.
void decodeKeyTable(const KeyTable& table, const VirtualKeyCodes& codes, GroupBlock& group);

}  // namespace zr
