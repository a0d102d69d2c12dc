#pragma once

#include <string>
#include <string_view>

namespace zr {

// Replaces the character references of element text ("&amp;", "&#233;",
// "&#xE9;") by their characters. A reference is "&", at most nine ASCII
// characters and ";"; one that names nothing, or the number 0, stays as
// written.
std::u16string decodeCharacterReferences(std::u16string_view text);

}  // namespace zr
