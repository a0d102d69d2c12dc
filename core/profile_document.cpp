/*
 * Parses and edits INI-style profile text and keeps everything it does not change: the encoding
 * that decodeText found, each line's own CRLF or LF ending, comments, blank lines and whether the
 * last line ended. Lines are stored as text plus an ending flag. Each read, set or remove scans
 * them again for the first matching section and key, comparing names with ASCII case folding.
 * serialize writes the lines back with their endings, in the original encoding. Helpers for
 * integer values and checksummed hex blocks sit beside the document.
 */
#include "core/profile_document.hpp"

#include <algorithm>

namespace zr {
namespace {

// Newline is not in the list because lines are already split on it; a CR left at a line's end is
// still trimmed.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f'; }

std::u16string_view trim(std::u16string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char16_t foldCase(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool sameName(std::u16string_view stored, std::string_view wanted) {
    if (stored.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // The wanted byte goes through unsigned char, so bytes above 127 compare as 128 to 255
        // rather than as negative values.
        if (foldCase(stored[i]) != foldCase(static_cast<unsigned char>(wanted[i]))) return false;
    }
    return true;
}

std::optional<std::u16string_view> sectionName(std::u16string_view line) {
    line = trim(line);
    if (line.empty() || line.front() != u'[') return std::nullopt;
    // The name runs to the last ']' and is then trimmed, so "[ a]b ]" gives "a]b"; a lone "["
    // gives no section.
    const std::size_t close = line.rfind(u']');
    if (close == std::u16string_view::npos || close == 0) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

struct KeyValue {
    std::u16string_view key;
    std::u16string_view value;
};

std::optional<KeyValue> keyValue(std::u16string_view line) {
    const std::u16string_view trimmed = trim(line);
    // Comment lines that start with ';' and section headers are never keys, and lines without '='
    // are skipped.
    if (trimmed.empty() || trimmed.front() == u';' || trimmed.front() == u'[') return std::nullopt;
    const std::size_t eq = trimmed.find(u'=');
    if (eq == std::u16string_view::npos) return std::nullopt;
    // The split is at the first '=', so "a=b=c" has key "a" and value "b=c".
    return KeyValue{trim(trimmed.substr(0, eq)), trim(trimmed.substr(eq + 1))};
}

std::u16string_view unquote(std::u16string_view value) {
    // Quotes are stripped only as a matching pair: "x" becomes x, but "x' stays as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Built by appending into one reserved string: cheaper for long block values,
// and clear of a false overlap warning that GCC 12 gives for chained operator+.
std::u16string joined(std::u16string_view before, std::string_view ascii, std::u16string_view after) {
    std::u16string line;
    line.reserve(before.size() + ascii.size() + after.size());
    line.append(before);
    line.append(ascii.begin(), ascii.end());
    line.append(after);
    return line;
}

template <class Value>
std::u16string keyLine(std::u16string_view key, Value value) {
    std::u16string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key);
    line.push_back(u'=');
    line.append(value.begin(), value.end());
    return line;
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

}  // namespace

ProfileDocument ProfileDocument::parse(std::string_view bytes) {
    return parse(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

ProfileDocument ProfileDocument::parse(std::span<const std::uint8_t> bytes) {
    ProfileDocument doc;
    DecodedText decoded = decodeText(bytes);
    doc.encoding_ = decoded.encoding;
    const std::u16string& text = decoded.text;
    std::size_t start = 0;
    bool first = true;
    // Empty text gives no lines, and text ending in '\n' adds no empty last line.
    while (start < text.size()) {
        const std::size_t lf = text.find(u'\n', start);
        if (lf == std::u16string::npos) {
            // An unterminated last line keeps all its characters and gets the
            // file's usual line end if anything is ever written after it.
            doc.lines_.push_back(Line{text.substr(start), doc.defaultCrlf_});
            doc.finalNewline_ = false;
            break;
        }
        // A CRLF line loses its CR; the first terminated line sets the ending that inserted lines
        // take.
        const bool crlf = lf > start && text[lf - 1] == u'\r';
        if (first) doc.defaultCrlf_ = crlf;
        first = false;
        doc.lines_.push_back(Line{text.substr(start, lf - start - (crlf ? 1 : 0)), crlf});
        start = lf + 1;
    }
    return doc;
}

std::optional<std::size_t> ProfileDocument::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i].text);
        if (name && sameName(*name, section)) return i;
    }
    return std::nullopt;
}

std::size_t ProfileDocument::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !sectionName(lines_[i].text)) ++i;
    return i;
}

std::optional<std::size_t> ProfileDocument::findKey(std::size_t header, std::string_view key) const {
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const auto kv = keyValue(lines_[i].text);
        if (kv && sameName(kv->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::u16string_view> ProfileDocument::value(std::string_view section, std::string_view key) const {
    const auto header = findSection(section);
    if (!header) return std::nullopt;
    const auto line = findKey(*header, key);
    if (!line) return std::nullopt;
    // keyValue cannot fail here, because findKey matched this very line with it.
    return unquote(keyValue(lines_[*line].text)->value);
}

void ProfileDocument::insertLine(std::size_t at, std::u16string text) {
    // A last line without a line end gets one before anything follows it.
    if (at == lines_.size() && !finalNewline_) finalNewline_ = true;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), defaultCrlf_});
}

void ProfileDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    store(section, key, value);
}

void ProfileDocument::set(std::string_view section, std::string_view key, std::u16string_view value) {
    store(section, key, value);
}

template <class Value>
void ProfileDocument::store(std::string_view section, std::string_view key, Value value) {
    const auto header = findSection(section);
    if (!header) {
        // A missing section is added at the end of the document, followed by the key.
        insertLine(lines_.size(), joined(u"[", section, u"]"));
        insertLine(lines_.size(), keyLine(asciiToUtf16(key), value));
        return;
    }
    if (const auto line = findKey(*header, key)) {
        // The key keeps the spelling it has in the file, as Windows keeps it.
        const std::u16string stored(keyValue(lines_[*line].text)->key);
        lines_[*line].text = keyLine(stored, value);
        return;
    }
    // Blank lines that close a section stay between it and the next one.
    std::size_t at = sectionEnd(*header);
    while (at > *header + 1 && trim(lines_[at - 1].text).empty()) --at;
    insertLine(at, keyLine(asciiToUtf16(key), value));
}

void ProfileDocument::remove(std::string_view section, std::string_view key) {
    const auto header = findSection(section);
    if (!header) return;
    // Only the first matching key is erased; when the section or key is absent, nothing changes.
    if (const auto line = findKey(*header, key)) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
}

std::string ProfileDocument::serialize() const {
    std::u16string text;
    std::size_t size = 0;
    // Two extra units per line cover the longest ending, CRLF.
    for (const Line& line : lines_) size += line.text.size() + 2;
    text.reserve(size);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i].text;
        // Every line except the last gets its own ending; the last gets one only when
        // finalNewline_ is set.
        if (i + 1 < lines_.size() || finalNewline_) text += lines_[i].crlf ? u"\r\n" : u"\n";
    }
    return encodeText(text, encoding_);
}

int parseProfileInt(std::u16string_view value, int fallback) {
    value = trim(value);
    if (value.empty()) return fallback;
    bool negative = false;
    if (value.front() == u'-' || value.front() == u'+') {
        negative = value.front() == u'-';
        value.remove_prefix(1);
    }
    unsigned base = 10;
    // A "0x" after the sign switches to base 16; there is no octal form.
    if (value.size() >= 2 && value[0] == u'0' && (value[1] == u'x' || value[1] == u'X')) {
        base = 16;
        value.remove_prefix(2);
    }
    // Accumulates modulo 2^32 like the Windows conversion; no overflow trap.
    std::uint32_t result = 0;
    for (char16_t c : value) {
        const int digit = hexDigit(c);
        // Reading stops at the first character outside the base, so "12ab" gives 12 and "abc"
        // gives 0.
        if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
        result = result * base + static_cast<std::uint32_t>(digit);
    }
    // Negation is done in unsigned arithmetic: "-1" gives 0xFFFFFFFF, which converts to -1.
    if (negative) result = 0u - result;
    return static_cast<int>(result);
}

// Each byte becomes two uppercase hex digits, followed by two digits for the low byte of their
// sum: {0x01, 0xFF} gives "01FF00", because the sum 0x100 keeps 00.
std::string formatBlock(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.resize(bytes.size() * 2 + 2);
    unsigned sum = 0;
    std::size_t at = 0;
    for (std::uint8_t b : bytes) {
        out[at++] = kDigits[b >> 4];
        out[at++] = kDigits[b & 0x0F];
        sum += b;
    }
    out[at++] = kDigits[(sum >> 4) & 0x0F];
    out[at] = kDigits[sum & 0x0F];
    return out;
}

// Needs exactly two digits per byte plus two checksum digits, in either case. The sum is checked
// before anything is written, so out is left untouched whenever the call fails.
bool parseBlock(std::u16string_view value, std::span<std::uint8_t> out) {
    if (value.size() != out.size() * 2 + 2) return false;
    unsigned sum = 0;
    for (std::size_t i = 0; i < value.size(); i += 2) {
        const int hi = hexDigit(value[i]);
        const int lo = hexDigit(value[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Every pair except the last adds to the sum; the last pair must equal the sum's low byte.
        if (i + 2 < value.size()) sum += static_cast<unsigned>(hi * 16 + lo);
        else if (static_cast<unsigned>(hi * 16 + lo) != (sum & 0xFF)) return false;
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(hexDigit(value[2 * i]) * 16 + hexDigit(value[2 * i + 1]));
    return true;
}

}  // namespace zr
