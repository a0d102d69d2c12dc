/*
 * Tests loadTextFile's choice of decoding and the description it returns. A byte order mark wins,
 * then an encoding named in the XML declaration or in an HTML meta element before </head>, else a
 * UTF-8 test on the bytes. Zero units are removed before the text is returned. The free functions
 * for the UTF-8 test, for mapping encoding names to code pages and iconv charsets, and for
 * decoding with a code page are checked on their own. Each fixture test writes its bytes to a
 * fresh file in a folder that is removed afterwards.
 */
#include "core/xml_document.hpp"
#include "core/xml_encoding.hpp"
#include "core/xml_encoding_scan.hpp"

#include <gtest/gtest.h>

#include <iconv.h>

#include <fstream>
#include <unistd.h>

namespace zr {
namespace {


// Each write gets a new name (f0, f1, ...), so files loaded earlier in a test are never
// overwritten.
class XmlTextFile : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() / ("zr-xml-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path write(std::string_view bytes) {
        const auto path = folder_ / ("f" + std::to_string(count_++));
        // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of
        // the statement, which flushes the file before it is loaded.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    XmlDocument::LoadedText load(std::string_view bytes) { return XmlDocument::loadTextFile(write(bytes)); }

    std::filesystem::path folder_;
    int count_ = 0;
};

// 28 UTF-8 bytes become 23 units: "<r><k>caf" and "</k></r>" give 17, and é, €, the two spaces and
// the emoji's surrogate pair give 6. For UTF-16 the description gives the length in units after
// the mark, and "endian swap" appears only for big-endian input.
TEST_F(XmlTextFile, Utf16WithMarkAndUtf8WithoutLoadTheSameText) {
    const std::string utf8 = "<r><k>caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80</k></r>";
    const std::u16string expected = u"<r><k>caf\u00E9 \u20AC \U0001F600</k></r>";
    std::string utf16le = "\xFF\xFE";
    std::string utf16be = "\xFE\xFF";
    // Each unit is split into two bytes, so the emoji goes out as its two surrogates.
    for (char16_t unit : expected) {
        utf16le += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        utf16be += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    }
    const auto fromUtf8 = load(utf8);
    const auto fromLe = load(utf16le);
    const auto fromBe = load(utf16be);
    const auto fromUtf8Bom = load("\xEF\xBB\xBF" + utf8);
    EXPECT_EQ(fromUtf8.text, expected);
    EXPECT_EQ(fromLe.text, expected);
    EXPECT_EQ(fromBe.text, expected);
    EXPECT_EQ(fromUtf8Bom.text, expected);
    EXPECT_EQ(fromUtf8.description, u"UTF-8 length 28 to 23 wide chars ");
    EXPECT_EQ(fromLe.description, u"UTF-16LE BOM + length 23 ");
    EXPECT_EQ(fromBe.description, u"UTF-16BE BOM + length 23 endian swap ");
    EXPECT_EQ(fromUtf8Bom.description, u"UTF-8 BOM + length 28 to 23 wide chars ");
}

// Lengths are bytes in and units out. The Shift_JIS pair \x93\xFA becomes one character, so 51
// bytes give 50 units. An unknown name still appears in the description, while \x80 decodes to €
// as in the ANSI case below. UTF-32 reads the 25 bytes as 6 whole four-byte units.
TEST_F(XmlTextFile, DeclaredEncodingDecidesTheCodePage) {
    struct Case {
        std::string_view bytes;
        std::u16string_view text;
        std::u16string_view description;
    };
    const Case cases[] = {
        {"<?xml version='1.0' encoding='windows-1252'?><a>\xE9</a>", u"<?xml version='1.0' encoding='windows-1252'?><a>\u00E9</a>",
         u"windows-1252 length 53 to 53 wide chars "},
        {"<?XML ENCODING = \"ISO-8859-5\" ?><a>\xB0</a>", u"<?XML ENCODING = \"ISO-8859-5\" ?><a>\u0410</a>",
         u"ISO-8859-5 length 40 to 40 wide chars "},
        {"<?xml version='1.0' encoding='Shift_JIS'?><a>\x93\xFA</a>", u"<?xml version='1.0' encoding='Shift_JIS'?><a>\u65E5</a>",
         u"Shift_JIS length 51 to 50 wide chars "},
        {"<html><head><meta http-equiv='content-type' content='text/html; charset=koi8-r'></head>\xE1</html>",
         u"<html><head><meta http-equiv='content-type' content='text/html; charset=koi8-r'></head>\u0410</html>",
         u"koi8-r length 95 to 95 wide chars "},
        // After </head> a meta element is no longer looked at; the file starts with "<", so UTF-8.
        {"<html><head></head><meta http-equiv='Content-Type' content='text/html; charset=koi8-r'>\xE1</html>",
         u"<html><head></head><meta http-equiv='Content-Type' content='text/html; charset=koi8-r'>\uFFFD</html>",
         u"UTF-8 length 95 to 95 wide chars "},
        {"<?xml encoding='no-such-thing'?><a>\x80</a>", u"<?xml encoding='no-such-thing'?><a>\u20AC</a>",
         u"no-such-thing length 40 to 40 wide chars "},
        // UTF-32 is decoded by the reader; an ASCII declaration read so is nonsense.
        {"<?xml encoding='utf-32'?>", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", u"utf-32 length 25 to 6 wide chars "},
    };
    for (const Case& c : cases) {
        const auto loaded = load(c.bytes);
        EXPECT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.text, c.text) << c.bytes;
        EXPECT_EQ(loaded.description, c.description) << c.bytes;
    }
}

// "caf\xC3\xA9" passes the UTF-8 test, so 5 bytes give 4 units. In "caf\xE9 \x80" the \xE9 is
// followed by a space, so the test fails and each of the 6 bytes becomes one unit.
TEST_F(XmlTextFile, WithoutDeclarationTheUtf8TestDecides) {
    auto loaded = load("caf\xC3\xA9");
    EXPECT_EQ(loaded.text, u"caf\u00E9");
    EXPECT_EQ(loaded.description, u"UTF-8 length 5 (used UTF-8 detection) to 4 wide chars ");
    loaded = load("caf\xE9 \x80");
    EXPECT_EQ(loaded.text, u"caf\u00E9 \u20AC");
    EXPECT_EQ(loaded.description, u"ANSI length 6 (used UTF-8 detection) to 6 wide chars ");
}

// Zero bytes go before decoding, so text that looks like UTF-16 without a mark is read as UTF-8.
// With a mark, the six remaining bytes form the units '<', zero and 'a'. Dropping the zero unit
// leaves "<a".
TEST_F(XmlTextFile, ZeroUnitsAreRemoved) {
    auto loaded = load(std::string("<\0a\0/\0>\0", 8));
    EXPECT_EQ(loaded.text, u"<a/>");
    EXPECT_EQ(loaded.description, u"UTF-8 length 8 (4 nulls removed) to 4 wide chars ");
    loaded = load(std::string("\xFF\xFE<\0\0\0a\0", 8));
    EXPECT_EQ(loaded.text, u"<a");
    EXPECT_EQ(loaded.description, u"UTF-16LE BOM + length 3 (1 nulls removed) ");
}

// An empty file loads, with or without a mark, and only the parse reports it empty. For files that
// cannot be read, the description is the system's error text.
TEST_F(XmlTextFile, EmptyAndMissingFiles) {
    auto loaded = load("");
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.text, u"");
    EXPECT_EQ(loaded.description, u"ANSI 0 length ");
    loaded = load("\xFF\xFE");
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.description, u"UTF-16LE BOM + 0 length ");

    XmlDocument document;
    EXPECT_FALSE(document.setDocument(load("").text));
    EXPECT_EQ(document.errorText(), u"Empty document");

    loaded = XmlDocument::loadTextFile(folder_ / "missing.xml");
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.description, u"No such file or directory");
    loaded = XmlDocument::loadTextFile(folder_);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.description, u"Is a directory");

    // The failed load leaves the earlier document unreadable, so the lookup that worked before
    // finds nothing.
    ASSERT_TRUE(document.setDocument(u"<r><a><b>x</b></a></r>"));
    EXPECT_FALSE(document.load(folder_ / "missing.xml"));
    EXPECT_EQ(document.lookupText("a", "b"), u"");
}

// A byte with its top bit set starts a sequence whose length comes from bits 5, 4 and 3. Every
// following byte of the sequence only needs its top bit set.
TEST(XmlUtf8Test, DecidesByBitsFiveFourAndThree) {
    struct Case {
        std::string_view bytes;
        bool passes;
    };
    const Case cases[] = {
        {"plain", true},
        {"\xC3\xA9", true},
        {"\x80\x80", true},              // bit 6 is not looked at: 10xxxxxx leads a two-byte sequence
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC0\xFF", true},              // any byte with the top bit set continues
        {"\xF8\x80\x80\x80\x80", false}, // bits 5, 4 and 3 all set
        {"\xE9 ", false},                // cut short by another byte
        {"\xE2\x82", false},             // cut short by the end
        {std::string_view("ok\0\xE9", 4), true},  // the test ends at a zero byte
    };
    for (const Case& c : cases) EXPECT_EQ(passesUtf8Test(c.bytes), c.passes) << testing::PrintToString(c.bytes);
}

// Names match without regard to case. A name with no entry, even a near spelling such as "utf8",
// gives 0.
TEST(XmlEncodingNames, MapToCodePagesWithoutCase) {
    struct Case {
        std::u16string_view name;
        unsigned codePage;
    };
    const Case cases[] = {
        {u"utf-8", 65001},      {u"UTF-16", 1200},       {u"Unicode", 1200},        {u"unicodeFFFE", 1201},
        {u"utf-7", 65000},      {u"US-ASCII", 20127},    {u"ascii", 20127},         {u"ISO-8859-1", 28591},
        {u"Latin1", 28591},     {u"windows-1252", 1252}, {u"Shift_JIS", 932},       {u"GB2312", 936},
        {u"big5", 950},         {u"EUC-KR", 949},        {u"koi8-r", 20866},        {u"euc-jp", 51932},
        {u"iso-2022-jp", 50220}, {u"x-ebcdic-international-euro", 1148}, {u"", 0}, {u"utf8", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(codePageOfEncoding(c.name), c.codePage) << testing::PrintToString(std::u16string(c.name));
}

// Every code page from 1 to 69999 that has a charset must decode "A" and open in iconv. iconv_open
// returns (iconv_t)-1 on failure, so only a real handle is closed.
TEST(XmlEncodingNames, EveryCharsetOpensInIconv) {
    for (unsigned codePage = 1; codePage < 70000; ++codePage) {
        const char* charset = iconvCharsetOfCodePage(codePage);
        if (charset == nullptr) continue;
        // A charset that converts turns ASCII letters into something non-empty.
        EXPECT_FALSE(decodeWithCodePage("A", codePage).empty()) << codePage << " " << charset;
        const iconv_t handle = iconv_open("UTF-16LE", charset);
        EXPECT_NE(handle, reinterpret_cast<iconv_t>(-1)) << charset;
        if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
    }
}

// Each undecodable sequence gives one U+FFFD, and the byte that broke it is decoded on its own.
// \xC3 before '(' and a \xE2 cut short by the end are examples. In Shift_JIS, lead byte \x81 with
// the space after it keeps the space.
TEST(XmlEncodingNames, UndecodableBytesBecomeReplacementCharacters) {
    EXPECT_EQ(decodeWithCodePage("a\xC3(b\xE2", kUtf8CodePage), u"a\uFFFD(b\uFFFD");
    EXPECT_EQ(decodeWithCodePage("a\x81\x20z", 932), u"a\uFFFD z");
    EXPECT_EQ(decodeWithCodePage("x\x93", 932), u"x\uFFFD");
}

}  // namespace
}  // namespace zr
