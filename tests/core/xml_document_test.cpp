/*
 * Tests the XML parser's whole surface through its results: the first error message for each kind
 * of malformed input, lookups by section and key under the root, decoding of character references,
 * and the cursor walk with findChildElement, intoElement, findElement and resetPosition. Most
 * cases build a document with setDocument and then read it back. Several cases parse broken input
 * on purpose, to show how elements are placed after an error.
 */
#include "core/xml_document.hpp"
#include "core/xml_entities.hpp"

#include <gtest/gtest.h>

namespace zr {
namespace {

// Each byte becomes one UTF-16 code unit, so only ASCII text comes through unchanged.
std::u16string u(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// The result of setDocument is ignored, so documents with errors are still returned for the
// recovery tests.
XmlDocument parsed(std::string_view text) {
    XmlDocument document;
    document.setDocument(u(text));
    return document;
}

struct ErrorCase {
    std::string_view document;
    std::string_view error;
};

class XmlErrorText : public testing::TestWithParam<ErrorCase> {};

// setDocument must fail, and errorText must hold exactly the expected message for the first
// problem found.
TEST_P(XmlErrorText, DescribesTheFirstProblem) {
    XmlDocument document;
    EXPECT_FALSE(document.setDocument(u(GetParam().document)));
    EXPECT_EQ(document.errorText(), u(GetParam().error));
}

// Offsets count code units from the start of the text and point at the construct's '<', as 4 in
// "<r>x<a b='1" where 'x' takes offset 3. The mismatch message is the exception: it places the end
// tag at its slash, 7 in "<r><a></r>". Empty input and text without any element get different
// messages.
INSTANTIATE_TEST_SUITE_P(
    AllMessages, XmlErrorText,
    testing::Values(ErrorCase{"<r><1/></r>", "Incorrect tag name character at offset 3"},
                    ErrorCase{"<r><!x></r>", "Incorrect ! tag at offset 3"},
                    ErrorCase{"<r><!-x--></r>", "Incorrect comment tag at offset 3"},
                    ErrorCase{"<r><![x[y]]></r>", "Incorrect tag at offset 3"},
                    ErrorCase{"<r>x<a b='1", "Element tag at offset 4 unterminated"},
                    ErrorCase{"<r></r", "Element end tag at offset 3 unterminated"},
                    ErrorCase{"<r><![CDATA[x]]</r>", "CDATA Section at offset 3 unterminated"},
                    ErrorCase{"<r/><?pi x", "Processing instruction at offset 4 unterminated"},
                    ErrorCase{"<r/><!-- x -", "Comment at offset 4 unterminated"},
                    ErrorCase{"<!DOCTYPE r [<!ENTITY e 'x>]><r/>", "Doctype at offset 0 unterminated"},
                    ErrorCase{"<r/><!ELEMENT r ANY", "tag at offset 4 unterminated"},
                    ErrorCase{"<r></x></r>", "No start tag for end tag 'x' at offset 3"},
                    ErrorCase{"<r><a></r>", "End tag 'r' at offset 7 does not match start tag 'a' at offset 3"},
                    ErrorCase{"<r><a>", "Element 'a' at offset 3 not ended"},
                    ErrorCase{"", "Empty document"},
                    ErrorCase{"just text <!-- and a comment -->", "No root element"},
                    ErrorCase{"<a/><b/>", "Root element has sibling"}));

// A '>' or "/>" inside a quoted attribute value, or inside a comment in the DOCTYPE's internal
// subset, must not end the tag.
TEST(XmlDocument, WellFormedDocumentHasNoErrorText) {
    XmlDocument document;
    EXPECT_TRUE(document.setDocument(
        u("<?xml version='1.0'?>\n<!DOCTYPE r [<!ELEMENT r ANY><!-- > -->]>\n<r a='>' b=\"/>\"><a/><b x = '1'/></r>")));
    EXPECT_EQ(document.errorText(), u"");
}

// Sections are looked for below the root, so the root itself is never a section. Only the first
// matching section is searched, and keys match whole names, with case, even when attributes
// follow.
TEST(XmlDocument, LookupTextFindsKeysInSectionsUnderTheRoot) {
    EXPECT_EQ(parsed("<a><b>x</b></a>").lookupText("a", "b"), u(""));
    EXPECT_EQ(parsed("<r><a><b>x</b></a></r>").lookupText("a", "b"), u("x"));
    EXPECT_EQ(parsed("<r><a><b>1</b><b>2</b></a><a><b>3</b></a></r>").lookupText("a", "b"), u("1"));
    EXPECT_EQ(parsed("<r><a><c>1</c></a><a><b>3</b></a></r>").lookupText("a", "b"), u(""));
    EXPECT_EQ(parsed("<r><a><a><b>inner</b></a></a></r>").lookupText("a", "b"), u("inner"));
    EXPECT_EQ(parsed("<r><a><NAMEX>no</NAMEX><NAME attr='1'>yes</NAME></a></r>").lookupText("a", "NAME"), u("yes"));
    EXPECT_EQ(parsed("<r><a><b>x</b></a></r>").lookupText("a", "B"), u(""));
}

// getData reads the current element, and before any findElement there is none, so the result is
// empty. Unknown names and &#0; stay as written, CDATA text joins the text around it, and comments
// drop out.
TEST(XmlDocument, ElementTextDecodesReferencesAndJoinsCData) {
    EXPECT_EQ(parsed("<a>fish &amp; chips &#x41;&#66; &nosuch; &#0;</a>").getData(), u(""));
    XmlDocument document = parsed("<a>fish &amp; chips &#x41;&#66; &nosuch; &#0;</a>");
    ASSERT_TRUE(document.findElement(u"a"));
    EXPECT_EQ(document.getData(), u("fish & chips AB &nosuch; &#0;"));
    document = parsed("<a>one<![CDATA[<two>]]>three<!--x--></a>");
    ASSERT_TRUE(document.findElement());
    EXPECT_EQ(document.getData(), u("one<two>three"));
}

// After an error the elements are still placed and can be walked. lookupText("r", "k") is empty
// here because r is the root, not a section.
TEST(XmlDocument, RecoversStructureAfterErrors) {
    XmlDocument document = parsed("<r><a></r>");
    EXPECT_TRUE(document.findChildElement(u"a"));
    document = parsed("<r><1/><k>v</k></r>");
    EXPECT_EQ(document.lookupText("r", "k"), u(""));
    EXPECT_TRUE(document.findChildElement(u"k"));
    EXPECT_EQ(document.getChildData(), u("v"));
}

TEST(XmlCharacterReferences, DecodeAsWritten) {
    struct Case {
        std::u16string_view written;
        std::u16string_view decoded;
    };
    // The numeric references here are out of range or have no digits, so they are kept unchanged.
    // &#x1F600; becomes a surrogate pair. In "&&amp;;" the first '&' has no name, so only the
    // inner reference is decoded.
    const Case cases[] = {
        {u"&lt;&gt;&quot;&apos;&amp;", u"<>\"'&"},
        {u"&AMP; &Lt;", u"& <"},                        // a name known in one case only matches in any case
        {u"&eacute;&Eacute;&EACUTE;", u"\u00E9\u00C9\u00C9"},  // two-case names: exact first, else the capital
        {u"&omega;&Omega;&thetasym;&euro;", u"\u03C9\u03A9\u03D1\u20AC"},
        {u"&#233;&#xe9;&#Xe9;&#x1F600;", u"\u00E9\u00E9\u00E9\U0001F600"},
        {u"&#65x;&#x4G;", u"A\u0004"},                  // digits are read as far as they go
        {u"&#x110000;&#99999999;&#;&#x;", u"&#x110000;&#99999999;&#;&#x;"},
        {u"&abcdefghij; &abcdefghi;", u"&abcdefghij; &abcdefghi;"},  // ten characters are too many
        {u"& amp; &amp &\u00E9;", u"& amp; &amp &\u00E9;"},
        {u"&&amp;;", u"&&;"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeCharacterReferences(c.written), c.decoded);
}

// A '/' right after a bare attribute name ("<k b/>") does not make the element empty. That k holds
// "y" up to its end tag.
TEST(XmlDocument, EmptyElementNeedsSlashAfterNameQuoteOrSpace) {
    struct Case {
        std::string_view document;
        std::string_view text;
    };
    const Case cases[] = {
        {"<r><s><k/>y</s></r>", ""},
        {"<r><s><k />y</s></r>", ""},
        {"<r><s><k b='1'/>y</s></r>", ""},
        {"<r><s><k b/>y</k></s></r>", "y"},
    };
    for (const Case& c : cases) {
        XmlDocument document;
        EXPECT_TRUE(document.setDocument(u(c.document))) << c.document;
        EXPECT_EQ(document.lookupText("s", "k"), u(c.text)) << c.document;
    }
}

// Neither s nor t has an end tag, so both are closed only by </r>, and their children become their
// siblings under r. Only the first error is reported, with t's '<' at 14 and the end tag's slash
// at 26. lookupText finds nothing even for s's first k, while the cursor still reaches all four
// elements.
TEST(XmlDocument, ChildrenOfAnElementWithoutEndTagBecomeItsSiblings) {
    XmlDocument document = parsed("<r><s><k>1</k><t><k>2</k></r>");
    EXPECT_EQ(document.errorText(), u("End tag 'r' at offset 26 does not match start tag 't' at offset 14"));
    EXPECT_EQ(document.lookupText("s", "k"), u(""));
    EXPECT_EQ(document.lookupText("t", "k"), u(""));
    document.resetPosition();
    const char16_t* expected[] = {u"s", u"k", u"t", u"k"};
    for (const char16_t* name : expected) ASSERT_TRUE(document.findChildElement(name));  // in this order
    document.resetPosition();
    ASSERT_TRUE(document.findChildElement(u"k"));
    EXPECT_EQ(document.getChildData(), u("1"));
    ASSERT_TRUE(document.findChildElement(u"k"));
    EXPECT_EQ(document.getChildData(), u("2"));
    EXPECT_TRUE(document.intoElement());
    EXPECT_FALSE(document.findElement(u"r"));  // still a child of r, not of t
}

// intoElement fails until findChildElement has chosen a child, and each findChildElement search
// continues after the last match. "b[1]" names the first, and only, b.
TEST(XmlDocument, NavigationFollowsThePositions) {
    XmlDocument document = parsed("<r><a>1</a><b>2</b><a>3</a></r>");
    EXPECT_FALSE(document.intoElement());
    EXPECT_TRUE(document.findChildElement(u"a"));
    EXPECT_EQ(document.getChildData(), u("1"));
    EXPECT_TRUE(document.findChildElement(u"a"));
    EXPECT_EQ(document.getChildData(), u("3"));
    EXPECT_FALSE(document.findChildElement(u"a"));
    EXPECT_EQ(document.getData(), u(""));  // r has child elements
    EXPECT_FALSE(document.findElement(u"r"));  // no second root
    document.resetPosition();
    EXPECT_TRUE(document.findChildElement(u"b[1]"));
    EXPECT_EQ(document.getChildData(), u("2"));
    EXPECT_TRUE(document.intoElement());
    EXPECT_TRUE(document.findElement());
    EXPECT_EQ(document.getData(), u("3"));
}

// The flag is read by the parse itself when end tags are matched, so it must be set before
// setDocument. Without it, </KEY> at 15 has no start tag.
TEST(XmlDocument, IgnoreCaseAppliesToSearchesAndEndTags) {
    XmlDocument document;
    document.setIgnoreCase(true);
    EXPECT_TRUE(document.setDocument(u"<R><Sect><Key>v</KEY></sect></r>"));
    EXPECT_EQ(document.lookupText("SECT", "key"), u("v"));
    document.setIgnoreCase(false);
    EXPECT_FALSE(document.setDocument(u"<R><Sect><Key>v</KEY></sect></r>"));
    EXPECT_EQ(document.errorText(), u("No start tag for end tag 'KEY' at offset 15"));
}

// The string holds the 22-unit document, a zero unit, "<junk" and the literal's own closing zero,
// 29 units in all. Nothing after the first zero is parsed, so "<junk" causes no error.
TEST(XmlDocument, TextEndsAtTheFirstZeroUnit) {
    XmlDocument document;
    EXPECT_TRUE(document.setDocument(std::u16string(u"<r><a><b>x</b></a></r>\0<junk", 29)));
    EXPECT_EQ(document.lookupText("a", "b"), u("x"));
}

}  // namespace
}  // namespace zr
