// Our reader against libexpat: for documents expat accepts as well-formed,
// the element tree, the names and the element texts must agree.
#include "core/text_codec.hpp"
#include "core/xml_document.hpp"

#include <expat.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace zr {
namespace {

// One element as expat reports it, together with the running state the handlers need to work out
// the text our reader should give.
struct Element {
    std::string name;
    std::vector<Element> children;
    std::string text;      // what our reader should yield for a leaf
    std::string allData;   // all character data
    std::string run;       // character data since the last markup
    bool hasMarkup = false;  // a comment, processing instruction or CDATA section inside
};

// Builds the tree expat sees, and for each leaf the text our reader is meant
// to yield: all character data when the content is plain, otherwise the
// character data that is not only white space, plus the CDATA sections.
class ExpatTree {
public:
    bool parse(const std::string& document) {
        // The parser is freed by XML_ParserFree however parse returns.
        const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                                  XML_ParserFree);
        // Each static handler gets this object back as its user data and casts it.
        XML_SetUserData(parser.get(), this);
        XML_SetElementHandler(parser.get(), &ExpatTree::start, &ExpatTree::end);
        XML_SetCharacterDataHandler(parser.get(), &ExpatTree::characters);
        XML_SetCommentHandler(parser.get(),
                              [](void* self, const XML_Char*) { static_cast<ExpatTree*>(self)->innerMarkup(); });
        XML_SetProcessingInstructionHandler(parser.get(), [](void* self, const XML_Char*, const XML_Char*) {
            static_cast<ExpatTree*>(self)->innerMarkup();
        });
        XML_SetCdataSectionHandler(
            parser.get(), [](void* self) { static_cast<ExpatTree*>(self)->startCData(); },
            [](void* self) { static_cast<ExpatTree*>(self)->endCData(); });
        // XML_TRUE marks the buffer as the whole document, so a truncated document fails here
        // instead of waiting for more input. The result is true only when expat accepts it all.
        return XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE) ==
               XML_STATUS_OK;
    }

    Element root;

private:
    // The parent's pending character data is flushed before the child opens.
    static void start(void* data, const XML_Char* name, const XML_Char**) {
        auto* self = static_cast<ExpatTree*>(data);
        self->markup();
        Element element;
        element.name = name;
        // The first element becomes root; later ones are appended to the innermost open element.
        // Pointers in open_ stay valid because only the deepest open element's children ever grow,
        // and its earlier children are already closed.
        if (self->open_.empty()) {
            self->root = std::move(element);
            self->open_.push_back(&self->root);
        } else {
            self->open_.back()->children.push_back(std::move(element));
            self->open_.push_back(&self->open_.back()->children.back());
        }
    }

    static void end(void* data, const XML_Char*) {
        auto* self = static_cast<ExpatTree*>(data);
        self->markup();
        Element& element = *self->open_.back();
        // Plain content keeps all data, white space included: <k> spaced </k> gives " spaced ".
        // With inner markup, the filtered text stands. Any element with children ends with empty
        // text, as <r> does in the hand-written cases.
        if (!element.hasMarkup) element.text = element.allData;
        if (!element.children.empty()) element.text.clear();
        self->open_.pop_back();
    }

    static void characters(void* data, const XML_Char* s, int length) {
        auto* self = static_cast<ExpatTree*>(data);
        if (self->open_.empty()) return;
        Element& element = *self->open_.back();
        element.allData.append(s, static_cast<std::size_t>(length));
        // Data inside CDATA goes straight to the text, even when it is only white space. Other
        // data waits in run until the next markup.
        if (self->inCData_) element.text.append(s, static_cast<std::size_t>(length));
        else element.run.append(s, static_cast<std::size_t>(length));
    }

    void markup() {
        if (open_.empty()) return;
        Element& element = *open_.back();
        // Only runs holding a character other than space, tab or newline are kept. For
        // <r>one<![CDATA[<two>]]>three<!--x--></r>, the CDATA start flushes one and <two> is
        // appended. The comment then flushes three, giving one<two>three.
        if (element.run.find_first_not_of(" \t\n") != std::string::npos) element.text += element.run;
        element.run.clear();
    }
    void innerMarkup() {
        markup();
        // Comments, processing instructions and CDATA mark the element, so end keeps the filtered
        // text rather than all data.
        if (!open_.empty()) open_.back()->hasMarkup = true;
    }
    void startCData() {
        // The run before the section is flushed as ordinary data before inCData_ is set. For
        // <k><![CDATA[ ]]> </k>, the CDATA space is kept and the trailing space run is dropped,
        // giving " ".
        innerMarkup();
        inCData_ = true;
    }
    void endCData() { inCData_ = false; }

    std::vector<Element*> open_;
    bool inCData_ = false;
};


// Compares an element and its subtree in our index with expat's. Children are walked through
// firstChild and next until index 0, and each child's parent link is checked.
void expectSameTree(const XmlDocument& ours, std::uint32_t element, const Element& expected, const std::string& doc) {
    const XmlElementRecord& record = ours.index().records[element];
    EXPECT_EQ(utf16ToUtf8(ours.elementName(element)), expected.name) << doc;
    EXPECT_EQ(utf16ToUtf8(ours.elementText(element)), expected.text) << doc;
    std::size_t count = 0;
    for (std::uint32_t child = record.firstChild; child != 0; child = ours.index().records[child].next) {
        EXPECT_EQ(ours.index().records[child].parent, element);
        // Surplus children are counted but not compared, so they fail only the count check below
        // instead of reading past expected.children.
        if (count < expected.children.size()) expectSameTree(ours, child, expected.children[count], doc);
        ++count;
    }
    EXPECT_EQ(count, expected.children.size()) << doc;
}

class Generator {
public:
    // The same seed always yields the same document, so a failure can be reproduced from its seed.
    explicit Generator(unsigned seed) : random_(seed) {}

    std::string document() {
        std::string out;
        if (chance(3)) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        // The internal subset holds a > inside an attribute default and inside a comment. A reader
        // must skip both without taking them as the end of the declaration.
        if (chance(4)) out += "<!DOCTYPE r [\n<!ELEMENT r ANY>\n<!ATTLIST r a CDATA \"x>y\">\n<!-- a > b -->\n]>\n";
        if (chance(3)) out += "<!-- before -->\n";
        element(out, 0);
        if (chance(3)) out += "\n<?after it?>\n";
        return out;
    }

private:
    // Returns true with probability 1/oneIn; chance(3) is true about one time in three.
    bool chance(int oneIn) { return std::uniform_int_distribution<int>(0, oneIn - 1)(random_) == 0; }
    template <class T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random_)];
    }

    void element(std::string& out, int depth) {
        // Names include dots, hyphens, a colon, an underscore, digits and non-ASCII UTF-8.
        static const char* const kNames[] = {"r", "a", "b", "item", "x-y", "x.y", "_u", "ns:k", "d\xC3\xAD" "a",
                                              "\xE5\x90\x8D\xE5\x89\x8D", "A1", "BUTTON_OK", "a2"};
        const std::string name = pick(kNames);
        out += "<" + name;
        while (chance(2)) attribute(out);
        if (chance(2)) out += pick({" ", "\n", "\t "});
        // One element in five is written empty, with no content and no end tag.
        if (chance(5)) {
            out += "/>";
            return;
        }
        out += ">";
        // Each element gets zero to four content parts, and its end tag sometimes carries a space
        // before the >.
        const int parts = std::uniform_int_distribution<int>(0, 4)(random_);
        for (int i = 0; i < parts; ++i) content(out, depth);
        out += "</" + name + (chance(4) ? " >" : ">");
    }

    void attribute(std::string& out) {
        static const char* const kValues[] = {"1", "a>b", "/>", "it's", "&amp;&lt;", "", "x = y"};
        // The counter is shared by all elements, so names cycle through at0 to at4. One element
        // repeats a name only after five attributes, and expat rejects such a document, so it is
        // not compared.
        static int counter = 0;
        const char quote = chance(2) ? '"' : '\'';
        std::string value = pick(kValues);
        // A value holding the chosen quote character is swapped for q, so the value never ends the
        // attribute early.
        if (value.find(quote) != std::string::npos) value = "q";
        out += " at" + std::to_string(counter++ % 5) + (chance(3) ? " = " : "=") + quote + value + quote;
    }

    void content(std::string& out, int depth) {
        switch (std::uniform_int_distribution<int>(0, 9)(random_)) {
            case 0: case 1:
                // Nesting stops at depth 4, which bounds the height of the tree.
                if (depth < 4) element(out, depth + 1);
                break;
            case 2: out += "<!-- c > -->"; break;
            case 3: out += "<?pi data?>"; break;
            case 4: out += pick({"<![CDATA[<x> & ]]>", "<![CDATA[  ]]>", "<![CDATA[]]>"}); break;
            case 5: out += pick({" ", "\n  ", "\t"}); break;
            default: text(out); break;
        }
    }

    void text(std::string& out) {
        static const char* const kPieces[] = {"word", " ", "caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC",
                                               "\xF0\x9F\x98\x80", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;",
                                               "&#65;", "&#x20AC;", "&#x1F600;", ">", "\"", "'", "\n", ";", "#"};
        // Each text is one to six pieces: entity and character references, non-ASCII text, and a
        // bare > and quotes, which are legal in content.
        const int count = std::uniform_int_distribution<int>(1, 6)(random_);
        for (int i = 0; i < count; ++i) out += pick(kPieces);
    }

    std::mt19937 random_;
};

void compareWithExpat(const std::string& document) {
    ExpatTree expected;
    // Documents expat rejects are skipped rather than compared.
    if (!expected.parse(document)) return;
    XmlDocument ours;
    // Our reader takes UTF-16, so the document is converted first. On success its error text must
    // be empty.
    EXPECT_TRUE(ours.setDocument(utf8ToUtf16(document))) << document << "\n" << utf16ToUtf8(ours.errorText());
    EXPECT_EQ(ours.errorText(), u"") << document;
    // Index 0 ends child chains, so a real root must be nonzero.
    ASSERT_NE(ours.index().root(), 0u) << document;
    expectSameTree(ours, ours.index().root(), expected.root, document);
}

TEST(XmlAgainstExpat, HandWrittenDocuments) {
    const char* const documents[] = {
        "<r/>",
        "<r><a>1</a><a>2</a></r>",
        "<?xml version='1.0'?><!DOCTYPE r SYSTEM \"r.dtd\"><r a='>'/>",
        "<r>one<![CDATA[<two>]]>three<!--x--></r>",
        "<r>  <!-- c -->  <k> spaced </k>\n</r>",
        "<r><k>a &amp; b &#x41;&#66;</k><k b=\"x\"/><k\n>tab\tbed</k></r>",
        "<Strings><MAIN><TITLE>ZR440 Gaming Keyboard</TITLE><PROFILE_1>Profile 1</PROFILE_1></MAIN>"
        "<WARN_TEXT><STR_PROMPT>Apply &quot;now&quot;?</STR_PROMPT></WARN_TEXT></Strings>",
        "<r><k><![CDATA[]]></k><k><?pi?></k><k><![CDATA[ ]]> </k></r>",
    };
    int accepted = 0;
    for (const char* document : documents) {
        ExpatTree probe;
        accepted += probe.parse(document) ? 1 : 0;
        compareWithExpat(document);
    }
    // Every hand-written document must be accepted, so none of them is skipped unnoticed.
    EXPECT_EQ(accepted, static_cast<int>(std::size(documents)));
}

TEST(XmlAgainstExpat, GeneratedDocuments) {
    int accepted = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        const std::string document = Generator(seed).document();
        ExpatTree probe;
        if (probe.parse(document)) ++accepted;
        compareWithExpat(document);
        // The loop stops at the first failing seed, so one mismatch is not reported again over
        // thousands of documents.
        if (HasFailure()) break;
    }
    // The generator writes well-formed XML; nearly all of it must be compared.
    EXPECT_GT(accepted, 2900);
}

// Single-character damage to generated documents: whatever expat still
// accepts, we must read the same way.
TEST(XmlAgainstExpat, DamagedDocumentsThatStayWellFormed) {
    std::mt19937 random(7);
    const std::string_view marks = "<>&;/!?-[]'\"= #x\n";
    int accepted = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::string document = Generator(seed).document();
        // Generated documents always contain an element, so size()-1 is a valid last index.
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, document.size() - 1)(random);
        // Half the time one character is deleted; otherwise one of marks is inserted at the same
        // place.
        if (random() % 2 == 0) document.erase(at, 1);
        else document.insert(at, 1, marks[random() % marks.size()]);
        ExpatTree probe;
        if (probe.parse(document)) ++accepted;
        compareWithExpat(document);
        if (HasFailure()) break;
    }
    // Most damage breaks well-formedness, so only more than 300 accepted documents are required.
    EXPECT_GT(accepted, 300);
}

}  // namespace
}  // namespace zr
