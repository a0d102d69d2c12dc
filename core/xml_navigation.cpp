/*
 * Moves a cursor of three record numbers over the index: a parent, a main element among the
 * parent's children, and a child of the main element, each 0 when unset. findElement steps the
 * main element to the next matching sibling, and findChildElement steps the child within the main
 * element. intoElement descends so that the child becomes the main element. lookupText chains
 * these calls to walk down nested sections by name.
 */
#include "core/xml_document.hpp"
#include "core/xml_tokenizer.hpp"
#include "core/text_codec.hpp"

namespace zr {

std::u16string_view XmlDocument::elementName(std::uint32_t element) const {
    return xmlTagName(text_, index_.records[element].tagOffset);
}

std::uint32_t XmlDocument::findSibling(std::uint32_t first, std::u16string_view name) const {
    for (std::uint32_t element = first; element != 0; element = index_.records[element].next) {
        // An empty name matches any element.
        if (name.empty() || xmlNameMatches(elementName(element), name, ignoreCase_)) return element;
    }
    return 0;
}

void XmlDocument::resetPosition() {
    parentPosition_ = 0;
    mainPosition_ = 0;
    childPosition_ = 0;
}

bool XmlDocument::findElement(std::u16string_view name) {
    // With no main element yet, the search starts at the parent's first child; when all positions
    // are 0, that child is the root element.
    const std::uint32_t first = mainPosition_ != 0 ? index_.records[mainPosition_].next
                                                   : index_.records[parentPosition_].firstChild;
    const std::uint32_t found = findSibling(first, name);
    if (found == 0) return false;
    mainPosition_ = found;
    parentPosition_ = index_.records[found].parent;
    childPosition_ = 0;
    return true;
}

bool XmlDocument::findChildElement(std::u16string_view name) {
    // With no main element, one is first settled on by calling findElement() over the parent's
    // children.
    if (mainPosition_ == 0 && !findElement()) return false;
    const XmlElementRecord& main = index_.records[mainPosition_];
    const std::uint32_t first = childPosition_ != 0 ? index_.records[childPosition_].next : main.firstChild;
    const std::uint32_t found = findSibling(first, name);
    if (found == 0) return false;
    childPosition_ = found;
    return true;
}

bool XmlDocument::intoElement() {
    if (mainPosition_ == 0) return false;
    parentPosition_ = mainPosition_;
    // If no child was selected, the main element becomes 0, so the next findElement starts again
    // at the new parent's first child.
    mainPosition_ = childPosition_;
    childPosition_ = 0;
    return true;
}

std::u16string XmlDocument::getData() const { return mainPosition_ == 0 ? std::u16string() : elementText(mainPosition_); }

std::u16string XmlDocument::getChildData() const {
    return childPosition_ == 0 ? std::u16string() : elementText(childPosition_);
}

// A section may hold a nested element of its own name; the key is then looked
// for in that one, and so on inwards.
std::u16string XmlDocument::lookupText(std::u16string_view section, std::u16string_view key) {
    resetPosition();
    // From the reset position, the root element becomes the main element and the section is
    // searched among its children. After descending, a failed key search leaves the child at 0, so
    // the next round looks for a nested section inside the current one. The root element's own
    // name is never compared.
    while (findChildElement(section)) {
        intoElement();
        if (findChildElement(key)) return getChildData();
    }
    return {};
}

std::u16string XmlDocument::lookupText(std::string_view section, std::string_view key) {
    return lookupText(asciiToUtf16(section), asciiToUtf16(key));
}

}  // namespace zr
