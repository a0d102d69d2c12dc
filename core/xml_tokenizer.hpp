#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zr {

// The kinds of node the XML reader distinguishes; the values are the ones
// its error logic and diagnostics use.
enum class XmlNodeKind : int {
    EndTag = 0,
    StartTag = 1,
    Text = 2,
    Whitespace = 4,
    CData = 8,
    ProcessingInstruction = 16,
    Comment = 32,
    Declaration = 64,  // DOCTYPE and the ELEMENT, ATTLIST, ENTITY, NOTATION declarations
    Error = -1,
    End = -2,
};

enum class XmlSyntaxError {
    None,
    TagNameCharacter,  // "<" followed by a character that cannot start a name
    BangTag,           // "<!" followed by nothing the reader knows
    CommentTag,        // "<!-" not followed by "-"
    BracketTag,        // "<![" not followed by "C"
    Unterminated,      // the text ends inside the node
};

struct XmlNode {
    XmlNodeKind kind = XmlNodeKind::End;
    std::size_t offset = 0;
    std::size_t length = 0;
    bool emptyElement = false;  // a start tag closed by "/>"
    XmlSyntaxError error = XmlSyntaxError::None;
    std::size_t errorOffset = 0;     // where the problem was found
    std::string_view unterminated;   // what was left open, for XmlSyntaxError::Unterminated

    std::size_t end() const { return offset + length; }
};

inline bool isXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
inline bool isXmlQuote(char16_t c) { return c == u'"' || c == u'\''; }

// Reads the node that starts at `offset`. Every node but End is at least one
// character long, so a reader that continues at node.end() always advances.
XmlNode readXmlNode(std::u16string_view text, std::size_t offset);

// The description of an error node: "Incorrect ... at offset N" or
// "... at offset N unterminated".
std::u16string xmlSyntaxErrorText(const XmlNode& node);

// The name an element is known by: the characters after "<" (or "</") up to
// the first delimiter.
std::u16string_view xmlTagName(std::u16string_view text, std::size_t tagOffset);

// Whether `searchName` finds an element called `elementName`: equal names,
// or the search name continuing after the element's name with one of
// " =/[]" (so "a[1]" finds a).
bool xmlNameMatches(std::u16string_view elementName, std::u16string_view searchName, bool ignoreCase);

}  // namespace zr
