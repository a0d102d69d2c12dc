/*
 * Reads a file whole and turns its bytes into UTF-16 text plus a one-line description of how they
 * were decoded. The encoding comes from a byte order mark; failing that, from the declaration in
 * the first 1024 bytes; failing that, it is UTF-8 when the data starts with "<". UTF-16 data is
 * paired directly into units, while other data has its zero bytes dropped and goes through
 * decodeWithEncoding. A load failure leaves ok false and puts the system's error text in the
 * description.
 */
#include "core/xml_document.hpp"
#include "core/xml_encoding.hpp"
#include "core/xml_encoding_scan.hpp"
#include "core/text_codec.hpp"

#include "core/unique_fd.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace zr {
namespace {

constexpr std::size_t kHeadLength = 1024;

void appendAscii(std::u16string& out, std::string_view ascii) { out.append(ascii.begin(), ascii.end()); }
void appendNumber(std::u16string& out, std::size_t value) { appendAscii(out, std::to_string(value)); }

struct ByteOrderMark {
    std::string_view bytes;
    std::u16string_view encoding;
};

constexpr ByteOrderMark kMarks[] = {
    {"\xEF\xBB\xBF", u"UTF-8"},
    {"\xFF\xFE", u"UTF-16LE"},
    {"\xFE\xFF", u"UTF-16BE"},
};

std::u16string readUnits(std::string_view bytes, std::size_t& nulls) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    nulls = 0;
    // Bytes are paired little-endian. An odd trailing byte is dropped, and zero units are counted
    // rather than kept.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (unit == 0) ++nulls;
        else units.push_back(unit);
    }
    return units;
}

std::string removeZeroBytes(std::string_view bytes, std::size_t& nulls) {
    std::string out;
    out.reserve(bytes.size());
    for (char byte : bytes) {
        if (byte != '\0') out.push_back(byte);
    }
    nulls = bytes.size() - out.size();
    return out;
}

void noteNulls(std::u16string& notes, std::size_t nulls) {
    if (nulls == 0) return;
    appendAscii(notes, "(");
    appendNumber(notes, nulls);
    appendAscii(notes, " nulls removed) ");
}

// The first line of the system's message for the last error.
std::u16string systemMessage(int error) {
    // find returns npos when there is no newline, and substr(0, npos) then keeps the whole
    // message.
    std::string message = std::strerror(error);
    message = message.substr(0, message.find('\n'));
    return utf8ToUtf16(message);
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path, int& error) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (!fd || ::fstat(fd.get(), &status) != 0) {
        error = errno;
        return std::nullopt;
    }
    // A directory is refused up front with EISDIR rather than being passed to read().
    if (S_ISDIR(status.st_mode)) {
        error = EISDIR;
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count == 0) return bytes;
        // A read interrupted by a signal is retried.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            error = errno;
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace

XmlDocument::LoadedText XmlDocument::loadTextFile(const std::filesystem::path& path) {
    LoadedText loaded;
    int error = 0;
    const std::optional<std::string> all = readWholeFile(path, error);
    if (!all) {
        loaded.description = systemMessage(error);
        return loaded;
    }
    return decodeTextFile(*all);
}

XmlDocument::LoadedText XmlDocument::decodeTextFile(std::string_view content) {
    LoadedText loaded;
    // From here on ok stays true: every path below produces a text and a description.
    loaded.ok = true;
    std::string_view data = content;
    std::u16string encoding;
    bool marked = false;
    for (const ByteOrderMark& mark : kMarks) {
        // Marks are tried in table order. The first match is cut off the data and fixes the
        // encoding.
        if (data.substr(0, mark.bytes.size()) == mark.bytes) {
            data.remove_prefix(mark.bytes.size());
            encoding = mark.encoding;
            marked = true;
            break;
        }
    }
    if (!marked) {
        // The head is decoded as UTF-8 only for the declaration scan, whatever the data's actual
        // encoding.
        encoding = declaredEncoding(utf8ToUtf16(data.substr(0, kHeadLength)));
        if (encoding.empty() && !data.empty() && data.front() == '<') encoding = u"UTF-8";
    }

    std::u16string notes;
    const bool wide = encoding == u"UTF-16LE" || encoding == u"UTF-16BE";
    // For UTF-16 the length counts units; otherwise it counts bytes. In both cases it is taken
    // before nulls are removed.
    const std::size_t length = wide ? data.size() / 2 : data.size();
    if (data.empty()) {
        appendAscii(notes, "0 length ");
    } else if (wide) {
        std::size_t nulls = 0;
        loaded.text = readUnits(data, nulls);
        noteNulls(notes, nulls);
        if (encoding == u"UTF-16BE") {
            // The units were read little-endian, so big-endian data has each unit's two bytes
            // swapped.
            for (char16_t& unit : loaded.text) unit = static_cast<char16_t>((unit << 8) | (unit >> 8));
            appendAscii(notes, "endian swap ");
        }
    } else {
        std::size_t nulls = 0;
        const std::string bytes = removeZeroBytes(data, nulls);
        noteNulls(notes, nulls);
        if (encoding.empty()) {
            // Undeclared data that passes the UTF-8 test is decoded as UTF-8. Otherwise the empty
            // encoding is passed to decodeWithEncoding, and the description shows "ANSI".
            if (passesUtf8Test(bytes)) encoding = u"UTF-8";
            appendAscii(notes, "(used UTF-8 detection) ");
        }
        loaded.text = decodeWithEncoding(bytes, encoding);
        appendAscii(notes, "to ");
        appendNumber(notes, loaded.text.size());
        appendAscii(notes, " wide chars ");
    }

    loaded.description = encoding;
    if (marked) appendAscii(loaded.description, " BOM +");
    // A 10-byte file with a UTF-8 mark and 7 single-byte characters gives "UTF-8 BOM + length 7 to
    // 7 wide chars ".
    appendAscii(loaded.description, encoding.empty() ? "ANSI " : " ");
    if (!data.empty()) {
        appendAscii(loaded.description, "length ");
        appendNumber(loaded.description, length);
        appendAscii(loaded.description, " ");
    }
    loaded.description += notes;
    return loaded;
}

}  // namespace zr
