// Any bytes as an XML file: decoding and parsing never fail, the element
// index stays inside the text and consistent, and every lookup and element
// text can be taken.
#include "core/xml_document.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Aborting, rather than returning, is what makes the fuzzer record the input as a failure.
void check(bool condition) {
    if (!condition) std::abort();
}

// Walks every element record from number 1 on (record 0 is only required to exist) and checks that
// each lies inside the text and that the tree links agree. Parents come before their children, and
// sibling links point forward and back to each other. It also checks that each record's name and
// text can be taken.
void checkIndex(const zr::XmlDocument& document) {
    const auto& records = document.index().records;
    const std::size_t size = document.text().size();
    check(!records.empty());
    for (std::uint32_t number = 1; number < records.size(); ++number) {
        const zr::XmlElementRecord& record = records[number];
        check(record.offset == record.tagOffset && record.tagLength > 0);
        check(std::size_t(record.offset) + record.length <= size && record.length >= record.tagLength);
        check(record.endTagLength <= record.length - record.tagLength);
        check(record.parent < number);
        // A next sibling must have a higher number, point back to this record as its previous one
        // and share its parent.
        check(record.next == 0 || (record.next > number && records[record.next].previous == number &&
                                   records[record.next].parent == record.parent));
        check(record.firstChild == 0 || records[record.firstChild].parent == number);
        check(record.lastChild == 0 || records[record.lastChild].parent == number);
        check(!document.elementName(number).empty());
        const std::u16string text = document.elementText(number);
        // The element text may be at most twice the size of the whole text.
        check(text.size() <= size * 2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zr::XmlDocument::LoadedText loaded = zr::XmlDocument::decodeTextFile(bytes);
    // Decoding must succeed for any bytes and always say what it found.
    check(loaded.ok && !loaded.description.empty());

    zr::XmlDocument document;
    const bool wellFormed = document.setDocument(std::move(loaded.text));
    // The parse result and the error text must agree: an error text exists exactly when the
    // document is not well formed.
    check(wellFormed == document.errorText().empty());
    // The index is checked even for a malformed document.
    checkIndex(document);

    // Names taken from the document itself, so lookups find something.
    std::u16string_view section = u"MAIN";
    std::u16string_view key = u"TITLE";
    const auto& records = document.index().records;
    // With four records, section is the name of record 2 and key the name of record 3, the last
    // one.
    if (records.size() > 2) section = document.elementName(2);
    if (records.size() > 3) key = document.elementName(static_cast<std::uint32_t>(records.size() - 1));
    (void)document.lookupText(section, key);
    (void)document.lookupText(key, section);
    (void)document.lookupText(u"", u"");

    // The walk starts from the top. It is capped at 64 steps so deep or long inputs still finish;
    // every third step also descends and every fifth also moves on, so steps 0 and 15 do both.
    document.resetPosition();
    for (int step = 0; step < 64 && document.findChildElement(); ++step) {
        (void)document.getChildData();
        if (step % 3 == 0) {
            document.intoElement();
            (void)document.getData();
        }
        if (step % 5 == 0) document.findElement();
    }
    return 0;
}
