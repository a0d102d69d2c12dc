#include "core/xml_document.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zr {

XmlIndex XmlDocument::emptyIndex() {
    XmlIndex index;
    index.records.emplace_back();
    return index;
}

bool XmlDocument::setDocument(std::u16string text) {
    // Offsets are 32-bit, and the document ends at its first zero unit as a
    // C string would.
    const std::size_t limit = std::numeric_limits<std::uint32_t>::max() - 1;
    text.resize(std::min<std::size_t>(std::min(text.find(u'\0'), text.size()), limit));
    text_ = std::move(text);
    index_ = buildXmlIndex(text_, ignoreCase_);
    resetPosition();
    return index_.wellFormed();
}

bool XmlDocument::load(const std::filesystem::path& path) {
    LoadedText loaded = loadTextFile(path);
    if (!loaded.ok) {
        setDocument({});
        index_.errorText.clear();
        return false;
    }
    return setDocument(std::move(loaded.text));
}

}  // namespace zr
