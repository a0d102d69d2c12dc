#pragma once

#include <string>
#include <string_view>

namespace zr {

// The encoding a document declares in its first characters: the "encoding"
// of an XML declaration at the very start, or the charset of an HTML
// document's <meta http-equiv="Content-Type" content="...; charset=...">
// before </head>. Names are compared without case. Empty when none.
std::u16string declaredEncoding(std::u16string_view head);

// Whether bytes look like UTF-8: every byte with the top bit set leads a
// sequence whose number of continuation bytes its bits 5, 4 and 3 decide
// (bit 6 is not looked at); any byte with the top bit set continues it. The
// test ends at the first zero byte.
bool passesUtf8Test(std::string_view bytes);

}  // namespace zr
