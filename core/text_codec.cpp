/*
 * Converts between the bytes of a text file and UTF-16 text, and remembers which encoding the
 * bytes used so encodeText can write them back in the same form. decodeText tries the byte order
 * marks first, then strict UTF-8 validation, and falls back to Windows-1252, which accepts any
 * byte. The UTF-8 decoder is lenient and puts U+FFFD in place of bad sequences, while isValidUtf8
 * is strict and decides whether that decoder is used at all without a mark.
 */
#include "core/text_codec.hpp"

#include <array>

namespace zr {
namespace {

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same value, as Windows does, so
// every byte survives a round trip.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Stands in for malformed UTF-8 input and for unpaired surrogates on the way to UTF-8.
constexpr char16_t kReplacement = 0xFFFD;

// Compares only the first prefix.size() bytes; a span shorter than the prefix never matches.
bool hasPrefix(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
    if (bytes.size() < prefix.size()) return false;
    std::size_t i = 0;
    for (std::uint8_t b : prefix) {
        if (bytes[i++] != b) return false;
    }
    return true;
}

std::u16string decodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    // A trailing odd byte cannot form a code unit and is dropped.
    std::u16string out(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned first = bytes[2 * i];
        const unsigned second = bytes[2 * i + 1];
        // Bytes 41 00 give U+0041 little-endian but U+4100 big-endian.
        out[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : first | (second << 8));
    }
    return out;
}

std::string_view asChars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void putUtf16Unit(char* at, char16_t unit, bool bigEndian) {
    const char lo = static_cast<char>(unit & 0xFF);
    const char hi = static_cast<char>(unit >> 8);
    // The caller must provide two bytes at `at`; U+FEFF comes out as FF FE little-endian and FE FF
    // big-endian.
    at[0] = bigEndian ? hi : lo;
    at[1] = bigEndian ? lo : hi;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t extra;
        char32_t min;
        char32_t cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = b & 0x07;
        } else {
            return false;
        }
        // The sequence needs bytes i..i+extra, so a lead byte too close to the end fails: C3 as
        // the last byte gives 0 + 1 >= 1.
        if (i + extra >= bytes.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Rejects overlong forms such as C0 80, which decodes to 0 below the minimum 0x80, along
        // with values past 0x10FFFF and surrogates such as ED A0 80, which decodes to 0xD800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::size_t extra = 0;
        char32_t cp = b;
        if (b >= 0xF0 && b < 0xF8) {
            extra = 3, cp = b & 0x07;
        } else if (b >= 0xE0 && b < 0xF0) {
            extra = 2, cp = b & 0x0F;
        } else if (b >= 0xC0 && b < 0xE0) {
            extra = 1, cp = b & 0x1F;
        } else if (b >= 0x80) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // A sequence cut off by the end of input gives one replacement, and its remaining bytes
        // are dropped.
        if (i + extra >= utf8.size() && extra > 0) {
            out.push_back(kReplacement);
            break;
        }
        bool ok = true;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Advances one byte only, so the byte that broke the sequence is examined again as a
            // possible lead byte.
            ++i;
            continue;
        }
        i += extra + 1;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            // F0 9F 98 80 decodes to 0x1F600; less 0x10000 that is 0xF600, giving the high unit
            // 0xD800 + 0x3D = 0xD83D and the low unit 0xDC00 + 0x200 = 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else if (cp > 0x10FFFF) {
            // Lead bytes F4..F7 can decode past 0x10FFFF, which UTF-16 cannot hold.
            out.push_back(kReplacement);
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the low unit is consumed
            // too.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // An unpaired surrogate becomes U+FFFD, written as EF BF BD.
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::u16string windows1252ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 00..7F and A0..FF keep their value as code points; only 80..9F go through the
        // table, so 0x80 becomes U+20AC.
        out.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<char16_t>(b));
    }
    return out;
}

std::string utf16ToWindows1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t unit : text) {
        // Units found by the table map back to their byte, including the five C1 controls, so any
        // decoded Windows-1252 text returns to its original bytes; every other unit, surrogates
        // included, becomes one '?'.
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        char mapped = '?';
        for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
            if (kCp1252High[k] == unit) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out.push_back(mapped);
    }
    return out;
}

DecodedText decodeText(std::span<const std::uint8_t> bytes) {
    // Empty input counts as UTF-16LE, so a file created empty is written back with that encoding.
    if (bytes.empty()) return {{}, TextEncoding::Utf16Le};
    if (hasPrefix(bytes, {0xFF, 0xFE})) return {decodeUtf16(bytes.subspan(2), false), TextEncoding::Utf16Le};
    if (hasPrefix(bytes, {0xFE, 0xFF})) return {decodeUtf16(bytes.subspan(2), true), TextEncoding::Utf16Be};
    if (hasPrefix(bytes, {0xEF, 0xBB, 0xBF})) return {utf8ToUtf16(asChars(bytes.subspan(3))), TextEncoding::Utf8Bom};
    const std::string_view chars = asChars(bytes);
    // Plain ASCII passes this test and is kept as UTF-8; "A" followed by byte E9 fails it and
    // decodes as Windows-1252 to "Aé".
    if (isValidUtf8(chars)) return {utf8ToUtf16(chars), TextEncoding::Utf8};
    return {windows1252ToUtf16(chars), TextEncoding::Windows1252};
}

std::string encodeText(std::u16string_view text, TextEncoding encoding) {
    std::string out;
    switch (encoding) {
        case TextEncoding::Utf16Le:
        case TextEncoding::Utf16Be: {
            const bool bigEndian = encoding == TextEncoding::Utf16Be;
            // Room for the byte order mark plus two bytes per unit; empty text still gives the
            // two-byte mark.
            out.resize(2 + text.size() * 2);
            putUtf16Unit(out.data(), 0xFEFF, bigEndian);
            for (std::size_t i = 0; i < text.size(); ++i) putUtf16Unit(out.data() + 2 + 2 * i, text[i], bigEndian);
            return out;
        }
        case TextEncoding::Utf8Bom:
            return "\xEF\xBB\xBF" + utf16ToUtf8(text);
        case TextEncoding::Utf8:
            return utf16ToUtf8(text);
        case TextEncoding::Windows1252:
            return utf16ToWindows1252(text);
    }
    // Only reached for a value outside the enumerators, and gives an empty string.
    return out;
}

}  // namespace zr
