#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zr {

// How a text file's bytes encode its characters. A file is written back in
// the encoding it was read in.
enum class TextEncoding {
    Utf16Le,      // byte-order mark FF FE
    Utf16Be,      // byte-order mark FE FF
    Utf8Bom,      // byte-order mark EF BB BF
    Utf8,         // no mark, valid UTF-8
    Windows1252,  // no mark, not valid UTF-8
};

struct DecodedText {
    std::u16string text;
    TextEncoding encoding;
};

// Empty input decodes as UTF-16LE: that is what a new file gets.
DecodedText decodeText(std::span<const std::uint8_t> bytes);
std::string encodeText(std::u16string_view text, TextEncoding encoding);

bool isValidUtf8(std::string_view bytes);
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

std::u16string windows1252ToUtf16(std::string_view bytes);
std::string utf16ToWindows1252(std::u16string_view text);

inline std::u16string asciiToUtf16(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

}  // namespace zr
