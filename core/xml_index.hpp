#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// One element of a parsed document. Only offsets into the document text are
// kept; names and texts are read from the text when asked for. Links are
// record numbers, 0 meaning none.
struct XmlElementRecord {
    std::uint32_t tagOffset = 0;  // start tag
    std::uint32_t tagLength = 0;
    std::uint32_t offset = 0;     // whole element, start tag to end of end tag
    std::uint32_t length = 0;
    std::uint32_t endTagLength = 0;  // 0 for an empty or not-ended element
    std::uint32_t parent = 0;
    std::uint32_t firstChild = 0;
    std::uint32_t lastChild = 0;
    std::uint32_t previous = 0;
    std::uint32_t next = 0;
    std::uint8_t flags = 0;
};
static_assert(sizeof(XmlElementRecord) == 44);
static_assert(offsetof(XmlElementRecord, parent) == 20);
static_assert(offsetof(XmlElementRecord, flags) == 40);

namespace xml_flags {
constexpr std::uint8_t kNotEnded = 1;   // no end tag was found
constexpr std::uint8_t kIllFormed = 2;  // something inside the element was wrong
}  // namespace xml_flags

// The element tree of a document. Record 0 stands for the document itself;
// its first child is the root element.
struct XmlIndex {
    std::vector<XmlElementRecord> records;
    std::u16string errorText;  // the first problem found, empty when none
    bool errorMark = false;

    std::uint32_t root() const { return records.empty() ? 0 : records[0].firstChild; }
    bool wellFormed() const { return !errorMark && root() != 0 && records[root()].next == 0; }
};

// Parses `text` into its element tree. Malformed markup never stops the parse:
// the first problem is described, and the tree keeps what can be recovered.
// `text` must be shorter than 2^32 - 1 characters.
XmlIndex buildXmlIndex(std::u16string_view text, bool ignoreCase);

}  // namespace zr
