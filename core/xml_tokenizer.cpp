/*
 * Splits UTF-16 markup into nodes one at a time. readXmlNode looks at the characters at the
 * current offset and hands off to a reader for text, start tags, end tags, comments, CDATA,
 * processing instructions, DOCTYPE or other declarations. Each reader returns the node's kind and
 * extent, or an error node carrying the error kind and the offset where it was found. A text that
 * ends inside a node yields an Unterminated error that runs to the end of the text. The remaining
 * functions turn error nodes into messages, pick an element's name out of its tag, and compare
 * names.
 */
#include "core/xml_tokenizer.hpp"

namespace zr {
namespace {

constexpr std::size_t npos = std::u16string_view::npos;

bool startsName(char16_t c) {
    // Every character from 0x7B up counts as a name start, so any non-ASCII character can begin a
    // name.
    return c == u':' || c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0x7B;
}

// Where a start tag's name ends for the empty-element test.
bool endsTagName(char16_t c) { return isXmlSpace(c) || c == u'/' || c == u'>'; }

// This stops at more characters than endsTagName, including "=", "?" and ";", so the name read
// from "<a;b>" is "a".
bool endsElementName(char16_t c) {
    switch (c) {
        case u' ': case u'\t': case u'\n': case u'\r': case u'<': case u'>': case u'=': case u'\\':
        case u'/': case u'?': case u'!': case u'"': case u'\'': case u';':
            return true;
        default:
            return false;
    }
}

// Only ASCII letters are folded; all other characters compare exactly.
char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

XmlNode simpleNode(XmlNodeKind kind, std::size_t offset, std::size_t length) {
    XmlNode node;
    node.kind = kind;
    node.offset = offset;
    node.length = length;
    return node;
}

XmlNode errorNode(std::size_t offset, std::size_t length, XmlSyntaxError error, std::size_t errorOffset) {
    XmlNode node = simpleNode(XmlNodeKind::Error, offset, length);
    node.error = error;
    node.errorOffset = errorOffset;
    return node;
}

XmlNode unterminatedNode(std::u16string_view text, std::size_t offset, std::string_view what) {
    // The node spans from its start to the end of the text, and the error is reported at the
    // node's start.
    XmlNode node = errorNode(offset, text.size() - offset, XmlSyntaxError::Unterminated, offset);
    node.unterminated = what;
    return node;
}

// A node that ends with `terminator`, searched from `from`.
XmlNode delimitedNode(std::u16string_view text, std::size_t offset, std::size_t from, XmlNodeKind kind,
                      std::u16string_view terminator, std::string_view what) {
    const std::size_t at = text.find(terminator, from);
    if (at == npos) return unterminatedNode(text, offset, what);
    // The length runs through the terminator; for example, "<!--x-->" at offset 0 finds "-->" at 5
    // and has length 8.
    return simpleNode(kind, offset, at + terminator.size() - offset);
}

// Offset just past a declaration's ">" that lies outside quotes, or npos.
std::size_t declarationEnd(std::u16string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (isXmlQuote(text[i])) {
            // A quoted value is skipped so that a ">" inside it does not end the declaration. A
            // missing closing quote makes the declaration unterminated.
            i = text.find(text[i], i + 1);
            if (i == npos) return npos;
        } else if (text[i] == u'>') {
            return i + 1;
        }
    }
    return npos;
}

XmlNode readStartTag(std::u16string_view text, std::size_t offset) {
    std::size_t i = offset + 1;
    while (i < text.size() && !endsTagName(text[i])) ++i;
    const std::size_t nameEnd = i;
    bool afterEquals = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'>') {
            XmlNode node = simpleNode(XmlNodeKind::StartTag, offset, i + 1 - offset);
            const std::size_t slash = i - 1;
            // The tag is empty only when "/" directly follows the name, a space or a quote. So
            // "<a/>", "<a />" and "<a x='1'/>" are empty, but "<a x=1/>" is not.
            node.emptyElement = text[slash] == u'/' &&
                                (slash == nameEnd || isXmlSpace(text[slash - 1]) || isXmlQuote(text[slash - 1]));
            return node;
        }
        if (c == u'=') {
            afterEquals = true;
        } else if (afterEquals && isXmlQuote(c)) {
            i = text.find(c, i + 1);
            if (i == npos) break;
            afterEquals = false;
        } else if (!isXmlSpace(c)) {
            afterEquals = false;
        }
    }
    return unterminatedNode(text, offset, "Element tag");
}

// A DOCTYPE runs to its first ">" outside quotes and outside the declarations,
// comments and processing instructions nested in it.
XmlNode readDoctype(std::u16string_view text, std::size_t offset) {
    constexpr std::string_view kWhat = "Doctype";
    // Scanning starts after "<!D"; the rest of the keyword is not checked.
    for (std::size_t i = offset + 3; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (isXmlQuote(c)) {
            i = text.find(c, i + 1);
            if (i == npos) break;
        } else if (c == u'>') {
            return simpleNode(XmlNodeKind::Declaration, offset, i + 1 - offset);
        } else if (c == u'<' && i + 1 < text.size() && text[i + 1] == u'?') {
            i = text.find(u"?>", i + 2);
            if (i == npos) break;
            // i is left on the ">" of "?>" so that the loop's increment steps past it. The comment
            // and declaration branches below work the same way.
            ++i;
        } else if (c == u'<' && i + 1 < text.size() && text[i + 1] == u'!') {
            if (i + 2 >= text.size()) break;
            const char16_t kind = text[i + 2];
            if (kind == u'-') {
                if (i + 3 >= text.size()) break;
                // The error node reaches up to the character after "<!-" and is reported at its
                // "<".
                if (text[i + 3] != u'-') return errorNode(offset, i + 3 - offset, XmlSyntaxError::CommentTag, i);
                i = text.find(u"-->", i + 4);
                if (i == npos) break;
                i += 2;
            } else if (kind == u'E' || kind == u'A' || kind == u'N') {
                i = declarationEnd(text, i + 3);
                if (i == npos) break;
                --i;
            } else {
                return errorNode(offset, i + 2 - offset, XmlSyntaxError::BangTag, i);
            }
        }
    }
    return unterminatedNode(text, offset, kWhat);
}

XmlNode readBangNode(std::u16string_view text, std::size_t offset) {
    // When the text ends right after "<!", the node is an unterminated tag.
    if (offset + 2 >= text.size()) return unterminatedNode(text, offset, "tag");
    switch (text[offset + 2]) {
        case u'-':
            if (offset + 3 >= text.size()) return unterminatedNode(text, offset, "Comment");
            if (text[offset + 3] != u'-') return errorNode(offset, 3, XmlSyntaxError::CommentTag, offset);
            return delimitedNode(text, offset, offset + 4, XmlNodeKind::Comment, u"-->", "Comment");
        case u'[':
            if (offset + 3 >= text.size()) return unterminatedNode(text, offset, "CDATA Section");
            // Only the "C" is checked, not the rest of "CDATA[", and the search for "]]>" starts
            // just after it.
            if (text[offset + 3] != u'C') return errorNode(offset, 3, XmlSyntaxError::BracketTag, offset);
            return delimitedNode(text, offset, offset + 4, XmlNodeKind::CData, u"]]>", "CDATA Section");
        case u'D':
            return readDoctype(text, offset);
        case u'E':
        case u'A':
        case u'N': {
            const std::size_t end = declarationEnd(text, offset + 3);
            if (end == npos) return unterminatedNode(text, offset, "tag");
            return simpleNode(XmlNodeKind::Declaration, offset, end - offset);
        }
        default:
            return errorNode(offset, 2, XmlSyntaxError::BangTag, offset);
    }
}

XmlNode readCharacters(std::u16string_view text, std::size_t offset) {
    // This is called only when text[offset] is not "<", so the node is at least one character
    // long. It is Whitespace when all of it is spaces, tabs, carriage returns or line feeds.
    bool white = true;
    std::size_t i = offset;
    for (; i < text.size() && text[i] != u'<'; ++i) {
        if (!isXmlSpace(text[i])) white = false;
    }
    return simpleNode(white ? XmlNodeKind::Whitespace : XmlNodeKind::Text, offset, i - offset);
}

void appendNumber(std::u16string& out, std::size_t value) {
    const std::string digits = std::to_string(value);
    out.append(digits.begin(), digits.end());
}

void appendAscii(std::u16string& out, std::string_view ascii) { out.append(ascii.begin(), ascii.end()); }

}  // namespace

XmlNode readXmlNode(std::u16string_view text, std::size_t offset) {
    // End lies at the end of the text with length 0, and it is the only node that does not advance
    // the reader.
    if (offset >= text.size()) return simpleNode(XmlNodeKind::End, text.size(), 0);
    if (text[offset] != u'<') return readCharacters(text, offset);
    if (offset + 1 >= text.size()) return unterminatedNode(text, offset, "tag");
    const char16_t next = text[offset + 1];
    if (next == u'!') return readBangNode(text, offset);
    if (next == u'/') return delimitedNode(text, offset, offset + 2, XmlNodeKind::EndTag, u">", "Element end tag");
    if (next == u'?') {
        return delimitedNode(text, offset, offset + 2, XmlNodeKind::ProcessingInstruction, u"?>",
                             "Processing instruction");
    }
    if (startsName(next)) return readStartTag(text, offset);
    // For example, "<1" or "< " gives a one-character error at the "<".
    return errorNode(offset, 1, XmlSyntaxError::TagNameCharacter, offset);
}

std::u16string xmlSyntaxErrorText(const XmlNode& node) {
    std::u16string out;
    std::string_view what;
    switch (node.error) {
        case XmlSyntaxError::None:
            return out;
        case XmlSyntaxError::Unterminated:
            // An unclosed comment at offset 5 gives "Comment at offset 5 unterminated".
            appendAscii(out, node.unterminated);
            appendAscii(out, " at offset ");
            appendNumber(out, node.errorOffset);
            appendAscii(out, " unterminated");
            return out;
        case XmlSyntaxError::TagNameCharacter: what = "tag name character"; break;
        case XmlSyntaxError::BangTag: what = "! tag"; break;
        case XmlSyntaxError::CommentTag: what = "comment tag"; break;
        case XmlSyntaxError::BracketTag: what = "tag"; break;
    }
    // The other errors read like "Incorrect ! tag at offset 3".
    appendAscii(out, "Incorrect ");
    appendAscii(out, what);
    appendAscii(out, " at offset ");
    appendNumber(out, node.errorOffset);
    return out;
}

std::u16string_view xmlTagName(std::u16string_view text, std::size_t tagOffset) {
    std::size_t begin = tagOffset + 1;
    // The "/" of an end tag is skipped, so "<a>" and "</a>" give the same name.
    if (begin < text.size() && text[begin] == u'/') ++begin;
    std::size_t end = begin;
    while (end < text.size() && !endsElementName(text[end])) ++end;
    // std::min keeps substr in range when tagOffset is at or past the last character; the name is
    // then empty.
    return text.substr(std::min(begin, text.size()), end - std::min(begin, end));
}

bool xmlNameMatches(std::u16string_view elementName, std::u16string_view searchName, bool ignoreCase) {
    // A search name shorter than the element name never matches.
    if (searchName.size() < elementName.size()) return false;
    for (std::size_t i = 0; i < elementName.size(); ++i) {
        const char16_t a = elementName[i];
        const char16_t b = searchName[i];
        if (a != b && !(ignoreCase && foldAscii(a) == foldAscii(b))) return false;
    }
    if (searchName.size() == elementName.size()) return true;
    const char16_t after = searchName[elementName.size()];
    // After the element name's characters, the search name may continue only with " =/[]". So
    // "a/b" finds a, while "ab" does not.
    return after == u' ' || after == u'=' || after == u'/' || after == u'[' || after == u']';
}

}  // namespace zr
