#pragma once

#include "core/text_codec.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// A private-profile (INI) text held in memory, read and updated the way the
// Windows profile functions do it: section and key names match without regard
// to case, spaces around names and values are ignored, an update rewrites a
// key's line in place, appends a new key at the end of its section and a new
// section at the end of the text, and every other line stays where it was.
class ProfileDocument {
public:
    ProfileDocument() = default;
    static ProfileDocument parse(std::span<const std::uint8_t> bytes);
    static ProfileDocument parse(std::string_view bytes);

    // The value of the first matching key of the first matching section,
    // without surrounding spaces and one pair of enclosing quotes.
    std::optional<std::u16string_view> value(std::string_view section, std::string_view key) const;

    void set(std::string_view section, std::string_view key, std::string_view value);
    void set(std::string_view section, std::string_view key, std::u16string_view value);
    // Deletes the first matching key of the first matching section, as the
    // Windows profile function does when given no value.
    void remove(std::string_view section, std::string_view key);

    std::string serialize() const;
    TextEncoding encoding() const { return encoding_; }

private:
    struct Line {
        std::u16string text;
        bool crlf = true;
    };

    std::optional<std::size_t> findSection(std::string_view section) const;
    std::size_t sectionEnd(std::size_t header) const;
    std::optional<std::size_t> findKey(std::size_t header, std::string_view key) const;
    void insertLine(std::size_t at, std::u16string text);
    template <class Value>
    void store(std::string_view section, std::string_view key, Value value);

    std::vector<Line> lines_;
    bool finalNewline_ = true;
    bool defaultCrlf_ = true;
    TextEncoding encoding_ = TextEncoding::Utf16Le;
};

// Integer values: decimal with an optional sign, or hexadecimal after "0x".
// Digits stop at the first other character; an empty value gives `fallback`.
int parseProfileInt(std::u16string_view value, int fallback);

// Block values: each byte as two hexadecimal digits, then a checksum byte that
// is the sum of the bytes modulo 256.
std::string formatBlock(std::span<const std::uint8_t> bytes);
// Fills `out` only when the value has exactly 2n + 2 hexadecimal digits and the
// checksum matches; otherwise `out` is left as it was.
bool parseBlock(std::u16string_view value, std::span<std::uint8_t> out);

}  // namespace zr
