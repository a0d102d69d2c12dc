#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zr {

class XmlDocument;

// Display codes: the function codes of macro keys as they are, every other
// family as family * 4096 + index. The drop-down menus use the same codes as
// their item ids.
inline constexpr int kDisplayProfile1 = 0x1001;   // + profile 0..2
inline constexpr int kDisplayPatternCm1 = 0x2001;  // + customIndex 0..1
inline constexpr int kDisplayLevel0 = 0x3001;      // + level 0..4
inline constexpr int kDisplayEffectDefault = 0x4001;  // + effectMode 0..4
inline constexpr int kDisplayLeftCtrl = 0x5001;    // the six modifier keys

// Display code of a hot-key modifier (a bit of the HID modifier byte, where
// bit 3 is the left Windows key that the menus do not offer), and back.
int displayCodeOfModifier(int modifier);
int modifierOfDisplayCode(int code);

// The string key of a function code in section "FUNCTION"; empty when the
// code names no function.
std::string_view functionStringKey(int code);

// The text of a display code from the string table. Codes outside the
// catalogue give an empty text.
std::u16string displayName(int code, XmlDocument& strings);

// The same through any string table: `lookup` gives the text of (section, key).
using StringLookup = std::function<std::u16string(std::string_view section, std::string_view key)>;
std::u16string displayName(int code, const StringLookup& lookup);

}  // namespace zr
