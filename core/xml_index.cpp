/*
 * Builds the element tree of a document in one forward pass over the tokenizer's nodes.
 * IndexBuilder keeps a stack of open element numbers. Each start tag appends a record linked under
 * the innermost open element. Each end tag closes the nearest open element of its name, closing
 * any still open inside it as not ended. Problems never stop the pass: they set the error mark,
 * flag the enclosing open element and keep only the first description. Once the text is consumed,
 * the remaining open elements are closed, children lifted out of not-ended elements get their
 * parent links fixed, and the root is checked.
 */
#include "core/xml_index.hpp"

#include "core/xml_tokenizer.hpp"

namespace zr {
namespace {

void appendAscii(std::u16string& out, std::string_view ascii) { out.append(ascii.begin(), ascii.end()); }
void appendNumber(std::u16string& out, std::size_t value) { appendAscii(out, std::to_string(value)); }

class IndexBuilder {
public:
    IndexBuilder(std::u16string_view text, bool ignoreCase) : text_(text), ignoreCase_(ignoreCase) {
        // Records grow in blocks: a first guess from the text length, then doubling.
        index_.records.reserve(text.size() / 64 + 8);
        // Record 0 is the document itself. While no element is open, innermost() returns 0, so
        // top-level elements become children of this record.
        index_.records.emplace_back();
    }

    XmlIndex build() {
        // An empty text still runs the loop and then fails the root check, but because describe
        // keeps only the first message, this one is what is reported.
        if (text_.empty()) describe(u"Empty document");
        std::size_t offset = 0;
        for (;;) {
            const XmlNode node = readXmlNode(text_, offset);
            if (node.kind == XmlNodeKind::End) break;
            handle(node);
            offset = node.end();
        }
        while (!open_.empty()) closeNotEnded(open_.back(), nullptr, 0);
        resolveParents();
        if (index_.root() == 0) describe(u"No root element");
        else if (records()[index_.root()].next != 0) describe(u"Root element has sibling");
        return std::move(index_);
    }

private:
    std::vector<XmlElementRecord>& records() { return index_.records; }
    std::uint32_t innermost() const { return open_.empty() ? 0 : open_.back(); }

    void describe(std::u16string_view text) {
        if (index_.errorText.empty()) index_.errorText = text;
    }

    void markProblem() {
        index_.errorMark = true;
        if (!open_.empty()) records()[open_.back()].flags |= xml_flags::kIllFormed;
    }

    void handle(const XmlNode& node) {
        switch (node.kind) {
            case XmlNodeKind::StartTag: addElement(node); break;
            case XmlNodeKind::EndTag: closeByEndTag(node); break;
            case XmlNodeKind::Error:
                markProblem();
                describe(xmlSyntaxErrorText(node));
                break;
            default: break;
        }
    }

    void addElement(const XmlNode& node) {
        const auto number = static_cast<std::uint32_t>(records().size());
        // Capacity is doubled before the record is added; for example, 108 records at a capacity
        // of 108 reserve 216.
        if (records().size() == records().capacity()) records().reserve(records().size() * 2);
        XmlElementRecord record;
        record.tagOffset = record.offset = static_cast<std::uint32_t>(node.offset);
        record.tagLength = record.length = static_cast<std::uint32_t>(node.length);
        record.parent = innermost();
        XmlElementRecord& parent = records()[record.parent];
        // The new record goes at the end of the parent's child chain. It links back to the old
        // last child, which links forward to it; if the parent has no children yet, it becomes the
        // first child.
        record.previous = parent.lastChild;
        if (parent.lastChild != 0) records()[parent.lastChild].next = number;
        else parent.firstChild = number;
        parent.lastChild = number;
        records().push_back(record);
        // An empty element such as "<a/>" is complete at once and never enters the open stack.
        if (!node.emptyElement) open_.push_back(number);
    }

    std::u16string_view nameOf(std::uint32_t element) const {
        return xmlTagName(text_, index_.records[element].tagOffset);
    }

    void closeByEndTag(const XmlNode& node) {
        const std::u16string_view name = xmlTagName(text_, node.offset);
        std::size_t match = open_.size();
        while (match > 0 && !xmlNameMatches(nameOf(open_[match - 1]), name, ignoreCase_)) --match;
        // A stray end tag changes no record and no stack entry; only the error is recorded.
        if (match == 0) {
            markProblem();
            std::u16string text = u"No start tag for end tag '";
            text.append(name);
            appendAscii(text, "' at offset ");
            appendNumber(text, node.offset);
            describe(text);
            return;
        }
        const std::uint32_t element = open_[match - 1];
        if (open_.back() != element) index_.errorMark = true;
        while (open_.back() != element) closeNotEnded(open_.back(), &name, node.offset + 1);
        XmlElementRecord& record = records()[element];
        // The element now spans from its start tag to the end of this end tag.
        record.length = static_cast<std::uint32_t>(node.end() - record.offset);
        record.endTagLength = static_cast<std::uint32_t>(node.length);
        open_.pop_back();
    }

    // An element without its end tag ends where its start tag ends; its
    // children become its following siblings. It is the last child of its
    // parent, so the children are spliced in at the parent's end; their
    // parent links are corrected once the whole tree is built.
    void closeNotEnded(std::uint32_t element, const std::u16string_view* endTagName, std::size_t endTagOffset) {
        open_.pop_back();
        XmlElementRecord& record = records()[element];
        record.flags |= xml_flags::kNotEnded;
        record.length = record.tagLength;
        if (index_.errorText.empty()) describeNotEnded(element, endTagName, endTagOffset);
        index_.errorMark = true;
        if (record.firstChild == 0) return;
        XmlElementRecord& parent = records()[record.parent];
        // With a=1, b=2 and c=3 in "<a><b><c/></a>": c.previous becomes 2, b.next becomes 3,
        // a.lastChild becomes 3, and b is left with no children.
        records()[record.firstChild].previous = element;
        record.next = record.firstChild;
        parent.lastChild = record.lastChild;
        record.firstChild = record.lastChild = 0;
    }

    void describeNotEnded(std::uint32_t element, const std::u16string_view* endTagName, std::size_t endTagOffset) {
        std::u16string text;
        const std::u16string_view name = nameOf(element);
        const std::uint32_t tagOffset = records()[element].tagOffset;
        // With an end tag, the message names both tags. For "<a><b><c/></a>" it reads "End tag 'a'
        // at offset 11 does not match start tag 'b' at offset 3".
        if (endTagName != nullptr) {
            text = u"End tag '";
            text.append(*endTagName);
            appendAscii(text, "' at offset ");
            appendNumber(text, endTagOffset);
            appendAscii(text, " does not match start tag '");
            text.append(name);
            appendAscii(text, "' at offset ");
            appendNumber(text, tagOffset);
        } else {
            text = u"Element '";
            text.append(name);
            appendAscii(text, "' at offset ");
            appendNumber(text, tagOffset);
            appendAscii(text, " not ended");
        }
        describe(text);
    }

    // A parent always precedes its children, so one pass in document order
    // lifts every child of a not-ended element to that element's own parent.
    void resolveParents() {
        for (XmlElementRecord& record : records()) {
            const XmlElementRecord& parent = records()[record.parent];
            // Record 0 has parent 0 and is skipped. A not-ended parent was itself lifted earlier
            // in the pass, so parent.parent is already final and nested not-ended elements resolve
            // in one step.
            if (record.parent != 0 && (parent.flags & xml_flags::kNotEnded) != 0) record.parent = parent.parent;
        }
    }

    std::u16string_view text_;
    bool ignoreCase_;
    XmlIndex index_;
    std::vector<std::uint32_t> open_;
};

}  // namespace

// Each call uses a fresh builder. The returned index keeps offsets into text but has no member
// holding the text.
XmlIndex buildXmlIndex(std::u16string_view text, bool ignoreCase) { return IndexBuilder(text, ignoreCase).build(); }

}  // namespace zr
