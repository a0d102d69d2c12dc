/*
 * Tests ProfileDocument, which parses INI-style text in the encoding it finds, answers lookups
 * that ignore case and edits values in place. It serializes back in the same encoding and with the
 * same line ends. Also tests the helpers that parse integers and checksummed hex blocks.
 */
#include "core/profile_document.hpp"

#include <gtest/gtest.h>

#include <array>

namespace zr {
namespace {

// Most cases feed UTF-16LE bytes, the encoding an empty file is written in.
std::string utf16le(std::u16string_view text) { return encodeText(text, TextEncoding::Utf16Le); }

std::u16string valueOf(const ProfileDocument& document, std::string_view section, std::string_view key) {
    const auto value = document.value(section, key);
    return value ? std::u16string(*value) : u"<missing>";
}

// Section and key names match regardless of case and surrounding spaces. Values are trimmed and
// lose enclosing double quotes, and a line without an equals sign holds no value.
TEST(ProfileDocument, ReadsTheWayTheWindowsFunctionsDo) {
    const ProfileDocument document = ProfileDocument::parse(utf16le(
        u"; a comment\r\n"
        u"  [ setting ]  \r\n"
        u"  Group_ID =  258  \r\n"
        u"quoted=\"x y\"\r\n"
        u"novalue\r\n"
        u"[Other]\n"
        u"group_Id=9\n"));
    EXPECT_EQ(valueOf(document, "Setting", "group_Id"), u"258");
    EXPECT_EQ(valueOf(document, "SETTING", "quoted"), u"x y");
    EXPECT_EQ(valueOf(document, "Setting", "novalue"), u"<missing>");
    EXPECT_EQ(valueOf(document, "other", "GROUP_id"), u"9");
    EXPECT_EQ(valueOf(document, "Missing", "group_Id"), u"<missing>");
}

TEST(ProfileDocument, UpdatesInPlaceAndKeepsEverythingElse) {
    ProfileDocument document = ProfileDocument::parse(utf16le(
        u"; keep me\r\n"
        u"[Setting]\r\n"
        u"Group_ID = 1\r\n"
        u"foreign=yes\r\n"
        u"\r\n"
        u"[Other]\r\n"
        u"x=1\r\n"));
    // An existing key's line is rewritten without spaces but keeps the file's spelling of the key.
    // A new key goes after the section's last value, ahead of the blank line, and a new section
    // goes at the end.
    document.set("setting", "group_Id", "2");
    document.set("Setting", "keyboardMode", "1");
    document.set("GROUP0", "instance", "09");
    EXPECT_EQ(document.serialize(), utf16le(
        u"; keep me\r\n"
        u"[Setting]\r\n"
        u"Group_ID=2\r\n"
        u"foreign=yes\r\n"
        u"keyboardMode=1\r\n"
        u"\r\n"
        u"[Other]\r\n"
        u"x=1\r\n"
        u"[GROUP0]\r\n"
        u"instance=09\r\n"));
}

TEST(ProfileDocument, KeepsEncodingAndLineEnds) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
    };
    // Both the empty file and the lone mark come out as UTF-16LE with CR LF. A last line without a
    // line end gains one before the new key.
    const Case cases[] = {
        {"empty file becomes UTF-16LE", "", utf16le(u"[S]\r\nk=1\r\n")},
        {"lone byte-order mark", "\xFF\xFE", utf16le(u"[S]\r\nk=1\r\n")},
        {"UTF-16BE", encodeText(u"[S]\r\nk=0\r\n", TextEncoding::Utf16Be),
         encodeText(u"[S]\r\nk=1\r\n", TextEncoding::Utf16Be)},
        {"UTF-8 with LF", "[S]\nname=Gr\xC3\xBC\xC3\x9F" "e\nk=0\n", "[S]\nname=Gr\xC3\xBC\xC3\x9F" "e\nk=1\n"},
        {"UTF-8 with mark", "\xEF\xBB\xBF[S]\r\nk=0", "\xEF\xBB\xBF[S]\r\nk=1"},
        {"Windows-1252", "[S]\r\nname=Gr\xFC\xDF" "e \x80\x81\r\n", "[S]\r\nname=Gr\xFC\xDF" "e \x80\x81\r\nk=1\r\n"},
        {"last line without line end", "[S]\r\na=1", "[S]\r\na=1\r\nk=1\r\n"},
    };
    for (const Case& c : cases) {
        ProfileDocument document = ProfileDocument::parse(c.bytes);
        document.set("S", "k", "1");
        EXPECT_EQ(document.serialize(), c.expected) << c.what;
    }
    // In Windows-1252, byte 0x80 reads as U+20AC while 0x81 passes through as U+0081.
    EXPECT_EQ(valueOf(ProfileDocument::parse(cases[5].bytes), "S", "name"), u"Gr\u00FC\u00DFe \u20AC\u0081");
}

TEST(ProfileDocument, OddBytesAndNulsDoNotBreakReading) {
    std::string bytes = utf16le(u"[S]\r\nk=5\r\n");
    bytes.push_back('\x41');  // a lone trailing byte
    EXPECT_EQ(valueOf(ProfileDocument::parse(bytes), "S", "k"), u"5");
    // The length of 15 keeps the NUL inside the string, and the line after it must still be read.
    const std::u16string withNul(u"[S]\r\nk=\0\r\nj=2\r\n", 15);
    const ProfileDocument document = ProfileDocument::parse(utf16le(withNul));
    EXPECT_EQ(valueOf(document, "S", "j"), u"2");
}

// An optional sign and a 0x or 0X prefix are allowed, and digits are read up to the first other
// character. Text with no digits gives 0, only empty text gives the default, and 2^32 + 1 wraps to
// 1.
TEST(ProfileValues, Integers) {
    const std::pair<std::u16string_view, int> cases[] = {
        {u"0", 0},      {u"258", 258}, {u"-1", -1},          {u"+7", 7},         {u"0x10", 16},
        {u"0X1f", 31},  {u"12abc", 12}, {u"abc", 0},         {u"", -5},          {u"  42 ", 42},
        {u"4294967297", 1},  // wraps like the Windows conversion
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseProfileInt(text, -5), expected) << "\"" << std::string(text.begin(), text.end()) << "\"";
}

TEST(ProfileValues, Blocks) {
    const std::array<std::uint8_t, 5> extraKeys{160, 160, 160, 160, 160};
    // Each byte becomes two upper-case hex digits, followed by a checksum byte. Five 0xA0 bytes
    // sum to 800, which is 0x320, and its low byte gives 20.
    EXPECT_EQ(formatBlock(extraKeys), "A0A0A0A0A020");
    const std::array<std::uint8_t, 18> instance{0, 0, 0, 1, 0, 2, 0, 0, 0, 1, 0, 2, 0, 0, 0, 1, 0, 2};
    // The 18 bytes sum to 9, so the checksum is 09.
    EXPECT_EQ(formatBlock(instance), "000000010002000000010002000000010002" "09");

    std::array<std::uint8_t, 5> out{1, 2, 3, 4, 5};
    const std::array<std::uint8_t, 5> untouched = out;
    // A wrong checksum, a missing checksum, an extra byte and a non-hex digit are each refused,
    // and out keeps its old bytes.
    for (std::u16string_view refused : {u"A0A0A0A0A021", u"A0A0A0A0A0", u"A0A0A0A0A02000", u"A0A0A0A0AGA0"}) {
        EXPECT_FALSE(parseBlock(refused, out));
        EXPECT_EQ(out, untouched);
    }
    EXPECT_TRUE(parseBlock(u"a0a0A0a0a020", out));
    EXPECT_EQ(out, extraKeys);
}

}  // namespace
}  // namespace zr
