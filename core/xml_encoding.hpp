#pragma once

#include <string>
#include <string_view>

namespace zr {

constexpr unsigned kUtf8CodePage = 65001;

// The system's default ANSI code page. Linux has none, so documents without a
// known encoding are read as Windows-1252, the code page of the Western
// European Windows installations these files were written for; it is also
// what a code page without an iconv converter falls back to.
constexpr unsigned kDefaultCodePage = 1252;

constexpr char16_t kReplacementCharacter = 0xFFFD;

// The Windows code page of an encoding name, compared without ASCII case;
// 0 for an unknown or empty name.
unsigned codePageOfEncoding(std::u16string_view name);

// The iconv charset that converts a code page, or nullptr.
const char* iconvCharsetOfCodePage(unsigned codePage);

// Converts single- and multi-byte text to UTF-16. Undecodable bytes become
// U+FFFD.
std::u16string decodeWithCodePage(std::string_view bytes, unsigned codePage);

// Converts by encoding name: "UTF-32..." directly, any other name through its
// code page, and an unknown or empty name with the default code page.
std::u16string decodeWithEncoding(std::string_view bytes, std::u16string_view name);

}  // namespace zr
