#include "core/xml_document.hpp"

#include <gtest/gtest.h>

namespace zr {
namespace {

std::u16string u(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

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

TEST_P(XmlErrorText, DescribesTheFirstProblem) {
    XmlDocument document;
    EXPECT_FALSE(document.setDocument(u(GetParam().document)));
    EXPECT_EQ(document.errorText(), u(GetParam().error));
}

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

TEST(XmlDocument, WellFormedDocumentHasNoErrorText) {
    XmlDocument document;
    EXPECT_TRUE(document.setDocument(
        u("<?xml version='1.0'?>\n<!DOCTYPE r [<!ELEMENT r ANY><!-- > -->]>\n<r a='>' b=\"/>\"><a/><b x = '1'/></r>")));
    EXPECT_EQ(document.errorText(), u"");
}

TEST(XmlDocument, LookupTextFindsKeysInSectionsUnderTheRoot) {
    EXPECT_EQ(parsed("<a><b>x</b></a>").lookupText("a", "b"), u(""));
    EXPECT_EQ(parsed("<r><a><b>x</b></a></r>").lookupText("a", "b"), u("x"));
    EXPECT_EQ(parsed("<r><a><b>1</b><b>2</b></a><a><b>3</b></a></r>").lookupText("a", "b"), u("1"));
    EXPECT_EQ(parsed("<r><a><c>1</c></a><a><b>3</b></a></r>").lookupText("a", "b"), u(""));
    EXPECT_EQ(parsed("<r><a><a><b>inner</b></a></a></r>").lookupText("a", "b"), u("inner"));
    EXPECT_EQ(parsed("<r><a><NAMEX>no</NAMEX><NAME attr='1'>yes</NAME></a></r>").lookupText("a", "NAME"), u("yes"));
    EXPECT_EQ(parsed("<r><a><b>x</b></a></r>").lookupText("a", "B"), u(""));
}

TEST(XmlDocument, ElementTextDecodesReferencesAndJoinsCData) {
    EXPECT_EQ(parsed("<a>fish &amp; chips &#x41;&#66; &nosuch; &#0;</a>").getData(), u(""));
    XmlDocument document = parsed("<a>fish &amp; chips &#x41;&#66; &nosuch; &#0;</a>");
    ASSERT_TRUE(document.findElement(u"a"));
    EXPECT_EQ(document.getData(), u("fish & chips AB &nosuch; &#0;"));
    document = parsed("<a>one<![CDATA[<two>]]>three<!--x--></a>");
    ASSERT_TRUE(document.findElement());
    EXPECT_EQ(document.getData(), u("one<two>three"));
}

TEST(XmlDocument, RecoversStructureAfterErrors) {
    XmlDocument document = parsed("<r><a></r>");
    EXPECT_TRUE(document.findChildElement(u"a"));
    document = parsed("<r><1/><k>v</k></r>");
    EXPECT_EQ(document.lookupText("r", "k"), u(""));
    EXPECT_TRUE(document.findChildElement(u"k"));
    EXPECT_EQ(document.getChildData(), u("v"));
}

}  // namespace
}  // namespace zr
