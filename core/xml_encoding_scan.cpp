/*
 * Finds the encoding a document names for itself, and tests whether raw bytes look like UTF-8.
 * declaredEncoding looks at already-decoded head text. An xml processing instruction at the very
 * start supplies its encoding attribute. Otherwise the head is walked from an opening html tag to
 * a meta http-equiv content-type tag whose content carries charset=. Tag, attribute and keyword
 * names compare ignoring ASCII case.
 */
#include "core/xml_encoding_scan.hpp"

#include "core/xml_tokenizer.hpp"

namespace zr {
namespace {

char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool equalsFolded(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    }
    return true;
}

std::size_t skipSpace(std::u16string_view text, std::size_t i) {
    while (i < text.size() && isXmlSpace(text[i])) ++i;
    return i;
}

bool endsAttributeName(char16_t c) { return isXmlSpace(c) || c == u'=' || c == u'>' || c == u'/' || c == u'?'; }

// The value of attribute `name` in a start tag or processing instruction
// (the node's whole text), compared without case; empty when absent.
std::u16string_view attributeValue(std::u16string_view tag, std::u16string_view name) {
    // Starts at 1 to step over '<'; the loop then skips the tag or target name, so for "<?xml" it
    // passes "?xml".
    std::size_t i = 1;
    while (i < tag.size() && !isXmlSpace(tag[i]) && tag[i] != u'>') ++i;  // the tag's own name
    while (i < tag.size()) {
        i = skipSpace(tag, i);
        const std::size_t nameStart = i;
        while (i < tag.size() && !endsAttributeName(tag[i])) ++i;
        const std::u16string_view attribute = tag.substr(nameStart, i - nameStart);
        i = skipSpace(tag, i);
        if (i >= tag.size() || tag[i] != u'=') {
            // Without this step a lone stray character would loop forever, because neither a name
            // nor spaces would advance i.
            if (attribute.empty()) ++i;  // a stray "/", "?" or ">"
            continue;
        }
        i = skipSpace(tag, i + 1);
        std::size_t valueStart = i;
        std::size_t valueEnd;
        if (i < tag.size() && isXmlQuote(tag[i])) {
            valueStart = i + 1;
            // An unterminated quote takes the rest of the tag as the value.
            valueEnd = tag.find(tag[i], valueStart);
            if (valueEnd == std::u16string_view::npos) valueEnd = tag.size();
            i = valueEnd + 1;
        } else {
            while (i < tag.size() && !isXmlSpace(tag[i]) && tag[i] != u'>') ++i;
            valueEnd = i;
        }
        // The first matching attribute wins; later duplicates are never reached.
        if (equalsFolded(attribute, name)) return tag.substr(valueStart, valueEnd - valueStart);
    }
    return {};
}

// "text/html; charset=windows-1252" gives "windows-1252".
std::u16string_view charsetOf(std::u16string_view content) {
    constexpr std::u16string_view kCharset = u"charset";
    // Every position is tried, so the first "charset" followed by '=' counts, even at the end of a
    // longer word.
    for (std::size_t at = 0; at + kCharset.size() <= content.size(); ++at) {
        if (!equalsFolded(content.substr(at, kCharset.size()), kCharset)) continue;
        std::size_t i = skipSpace(content, at + kCharset.size());
        if (i >= content.size() || content[i] != u'=') continue;
        i = skipSpace(content, i + 1);
        const std::size_t start = i;
        while (i < content.size() && !isXmlSpace(content[i]) && content[i] != u';' && !isXmlQuote(content[i])) ++i;
        return content.substr(start, i - start);
    }
    return {};
}

std::u16string_view nodeText(std::u16string_view text, const XmlNode& node) {
    return text.substr(node.offset, node.length);
}

std::u16string_view processingTarget(std::u16string_view pi) {
    // Starts after "<?", and the target ends at a space or '?'.
    std::size_t end = 2;
    while (end < pi.size() && !isXmlSpace(pi[end]) && pi[end] != u'?') ++end;
    return pi.substr(2, end - 2);
}

std::u16string_view metaCharset(std::u16string_view head) {
    // The first start tag must be html, or there is no charset. The scan also stops at a tokenizer
    // error, the end of input or </head>, and later meta tags are checked in order.
    bool inHtml = false;
    for (std::size_t offset = 0;;) {
        const XmlNode node = readXmlNode(head, offset);
        offset = node.end();
        if (node.kind == XmlNodeKind::End || node.kind == XmlNodeKind::Error) return {};
        const std::u16string_view tag = nodeText(head, node);
        if (node.kind == XmlNodeKind::EndTag && equalsFolded(xmlTagName(head, node.offset), u"head")) return {};
        if (node.kind != XmlNodeKind::StartTag) continue;
        const std::u16string_view name = xmlTagName(head, node.offset);
        if (!inHtml) {
            if (!equalsFolded(name, u"html")) return {};
            inHtml = true;
        } else if (equalsFolded(name, u"meta") && equalsFolded(attributeValue(tag, u"http-equiv"), u"content-type")) {
            const std::u16string_view charset = charsetOf(attributeValue(tag, u"content"));
            if (!charset.empty()) return charset;
        }
    }
}

}  // namespace

std::u16string declaredEncoding(std::u16string_view head) {
    // Only the node at offset 0 is examined for an XML declaration.
    const XmlNode first = readXmlNode(head, 0);
    if (first.kind == XmlNodeKind::ProcessingInstruction) {
        const std::u16string_view pi = nodeText(head, first);
        if (equalsFolded(processingTarget(pi), u"xml")) {
            const std::u16string_view encoding = attributeValue(pi, u"encoding");
            // A declaration without an encoding attribute falls through to the meta scan.
            if (!encoding.empty()) return std::u16string(encoding);
        }
    }
    return std::u16string(metaCharset(head));
}

bool passesUtf8Test(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // A zero byte ends the test with success, so the bytes after it are never checked.
        if (lead == 0) break;
        if ((lead & 0x80) == 0) {
            ++i;
            continue;
        }
        std::size_t continuations;
        // Only bits 5, 4 and 3 of the lead are tested: clear bit 5 means one continuation, else
        // clear bit 4 two, else clear bit 3 three, else the test fails. For example, 0xC3 takes
        // one continuation and 0xE2 takes two.
        if ((lead & 0x20) == 0) continuations = 1;
        else if ((lead & 0x10) == 0) continuations = 2;
        else if ((lead & 0x08) == 0) continuations = 3;
        else return false;
        for (std::size_t k = 1; k <= continuations; ++k) {
            // Each continuation must exist and have its top bit set, so a sequence cut off at the
            // end fails.
            if (i + k >= bytes.size() || (static_cast<unsigned char>(bytes[i + k]) & 0x80) == 0) return false;
        }
        i += continuations + 1;
    }
    return true;
}

}  // namespace zr
