#pragma once

#include "core/xml_index.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zr {

// A read-only XML document: the text, its element index and a position for
// walking the tree by name. Malformed markup never stops the parse; the first
// problem is described in errorText() and lookups work on whatever structure
// could be recovered. Missing elements yield empty texts.
class XmlDocument {
public:
    struct LoadedText {
        bool ok = false;
        std::u16string text;
        std::u16string description;  // how the file was decoded, for diagnostics only
    };

    // Reads a whole file and decodes it to UTF-16: byte-order mark, declared
    // encoding (XML declaration or HTML meta charset), or a UTF-8 test.
    static LoadedText loadTextFile(const std::filesystem::path& path);
    // The decoding part of loadTextFile, for a file's whole content.
    static LoadedText decodeTextFile(std::string_view bytes);

    // loadTextFile + setDocument. A file that cannot be read leaves the
    // document empty and returns false; otherwise returns setDocument's flag.
    bool load(const std::filesystem::path& path);

    // Replaces the document and parses it; true when it is well-formed with
    // exactly one root element. The text counts up to its first zero unit.
    bool setDocument(std::u16string text);

    void resetPosition();
    bool findElement(std::u16string_view name = {});
    bool findChildElement(std::u16string_view name = {});
    bool intoElement();
    std::u16string getData() const;
    std::u16string getChildData() const;

    // The text of the first element `key` in the first element `section`
    // under the root; empty when either is missing.
    std::u16string lookupText(std::u16string_view section, std::u16string_view key);
    std::u16string lookupText(std::string_view section, std::string_view key);

    const std::u16string& errorText() const { return index_.errorText; }
    const std::u16string& text() const { return text_; }

    // The parsed tree, for diagnostics: records, and each element's name and
    // text by record number.
    const XmlIndex& index() const { return index_; }
    std::u16string_view elementName(std::uint32_t element) const;
    std::u16string elementText(std::uint32_t element) const;

    // Name comparisons ignore ASCII case; takes effect at the next setDocument.
    void setIgnoreCase(bool ignoreCase) { ignoreCase_ = ignoreCase; }

private:
    std::uint32_t findSibling(std::uint32_t first, std::u16string_view name) const;

    std::u16string text_;
    XmlIndex index_ = emptyIndex();
    std::uint32_t parentPosition_ = 0;
    std::uint32_t mainPosition_ = 0;
    std::uint32_t childPosition_ = 0;
    bool ignoreCase_ = false;

    static XmlIndex emptyIndex();
};

}  // namespace zr
