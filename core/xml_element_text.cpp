/*
 * Extracts an element's character content for XmlDocument. Only elements with an end tag and no
 * child elements have text. Plain content has its character references decoded directly; content
 * with markup is walked node by node, keeping text nodes and CDATA bodies.
 */
#include "core/xml_document.hpp"
#include "core/xml_entities.hpp"
#include "core/xml_tokenizer.hpp"

namespace zr {
namespace {

constexpr std::size_t kCDataOpenLength = 9;  // "<![CDATA["
constexpr std::size_t kCDataCloseLength = 3;  // "]]>"

// Text nodes decoded, CDATA sections as written; nothing else counts.
std::u16string mixedContentText(std::u16string_view text, std::size_t begin) {
    std::u16string out;
    for (std::size_t offset = begin;;) {
        const XmlNode node = readXmlNode(text, offset);
        if (node.kind == XmlNodeKind::End) break;
        if (node.kind == XmlNodeKind::Text) {
            out += decodeCharacterReferences(text.substr(node.offset, node.length));
        } else if (node.kind == XmlNodeKind::CData) {
            // Skips the nine-unit opener and drops the three-unit closer, and the min keeps the
            // skip within the node. For "<![CDATA[ab]]>" (14 units), inner is min(9, 11) = 9 and
            // 14 - 3 - 9 = 2 units are appended.
            const std::size_t inner = std::min(kCDataOpenLength, node.length - kCDataCloseLength);
            out.append(text.substr(node.offset + inner, node.length - kCDataCloseLength - inner));
        }
        offset = node.end();
    }
    return out;
}

}  // namespace

std::u16string XmlDocument::elementText(std::uint32_t element) const {
    const XmlElementRecord& record = index_.records[element];
    // Elements with child elements, or with no recorded end tag, yield empty text.
    if (record.firstChild != 0 || record.endTagLength == 0) return {};
    const std::size_t begin = record.tagOffset + record.tagLength;
    // The content runs from the end of the start tag to the start of the end tag.
    const std::size_t end = record.offset + record.length - record.endTagLength;
    if (end <= begin) return {};
    const std::u16string_view content = std::u16string_view(text_).substr(begin, end - begin);
    // Without any '<' there are no nodes to skip, so the whole span is decoded at once.
    if (content.find(u'<') == std::u16string_view::npos) return decodeCharacterReferences(content);
    // The view is cut at the end tag, so the node walk reaches End there instead of running on
    // into the rest of the document.
    return mixedContentText(std::u16string_view(text_).substr(0, end), begin);
}

}  // namespace zr
