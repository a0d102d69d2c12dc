/*
 * Tests how keys and macro events get display names. keyName tries the keyboard layout's
 * character, then the key table's CODE_ entry, then a hex fallback. eventName names mouse usages
 * from the string table and other usages through their virtual keys. KeyNames reads its key table
 * from a file on first use and keeps it.
 */
#include "core/key_code_table.hpp"
#include "core/key_names.hpp"
#include "core/table_keyboard_layout.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zr {
namespace {

// Builds an XmlDocument from literal text, so each case can carry its own small key table.
XmlDocument documentOf(std::u16string text) {
    XmlDocument document;
    document.setDocument(std::move(text));
    return document;
}

// A layout that types the same text on every key.
class FixedLayout final : public KeyboardLayout {
public:
    explicit FixedLayout(std::u16string text) : text_(std::move(text)) {}
    std::u16string keyCharacter(ScanCode) override { return text_; }

private:
    std::u16string text_;
};

struct KeyNameCase {
    int virtualKey;
    std::u16string keyTable;  // the KEYTABLE section's content
    std::u16string name;
};

// Each case names one virtual key against a key table that holds only that case's entry, using the
// table-driven layout.
TEST(KeyName, TableLayout) {
    const KeyNameCase cases[] = {
        {13, u"", u"VK:d"},                                    // named by the table, which lacks it
        {13, u"<CODE_0d>Enter</CODE_0d>", u"Enter"},
        {13, u"<CODE_0D>Enter</CODE_0D>", u"VK:d"},            // key names are lower-case hex
        {65, u"<CODE_41>Key A</CODE_41>", u"A"},               // the layout wins over the table
        {65, u"<CODE_41>VK:41</CODE_41>", u"VK:41"},           // unless the table says VK:
        {65, u"", u"A"},
        {0x31, u"", u"1"},
        {0xBA, u"", u";"},
        {0xDE, u"", u"'"},
        {0x61, u"<CODE_61>Num 1</CODE_61>", u"Num 1"},        // keypad keys never take a character
        {0x61, u"", u"VK:61"},
        {0xA3, u"<CODE_a3>Right Ctrl</CODE_a3>", u"Right Ctrl"},
        {0x7C, u"<CODE_7c>F13</CODE_7c>", u"F13"},            // a key that types nothing
        {0x7C, u"", u"7c"},
        {0xF3, u"", u"f3"},                                    // no position in the layout
        {516, u"<CODE_204>Right Button</CODE_204>", u"Right Button"},
        {519, u"", u"VK:207"},
        {300, u"", u"12c"},
        {0, u"", u"0"},
    };
    TableKeyboardLayout layout;
    for (const KeyNameCase& c : cases) {
        // Wraps the entry in a KEYTABLE section under a root element.
        XmlDocument keyTable = documentOf(u"<t><KEYTABLE>" + c.keyTable + u"</KEYTABLE></t>");
        EXPECT_EQ(keyName(c.virtualKey, keyTable, layout), c.name) << std::hex << c.virtualKey;
    }
}

TEST(KeyName, LayoutCharactersAreShownAsTyped) {
    XmlDocument keyTable;
    FixedLayout ampersand(u"&");
    // A layout character of & comes back doubled.
    EXPECT_EQ(keyName(0x37, keyTable, ampersand), u"&&");
    FixedLayout twoCharacters(u"\U0001D400b");
    // Only the first character is kept, and a surrogate pair counts as one character.
    EXPECT_EQ(keyName(0x41, keyTable, twoCharacters), u"\U0001D400");
    FixedLayout nothing(u"");
    // An empty character falls back to the lower-case hex of the virtual key, here without the VK:
    // prefix.
    EXPECT_EQ(keyName(0x41, keyTable, nothing), u"41");
}

TEST(KeyName, MouseButtonsAreNamedThroughTheirVirtualKeys) {
    TableKeyboardLayout layout;
    XmlDocument keyTable = documentOf(u"<t><KEYTABLE><CODE_204>Right</CODE_204></KEYTABLE></t>");
    // Usage 241 has to map to virtual key 516, whose table entry is CODE_204.
    EXPECT_EQ(keyName(virtualKeyFromUsage(241), keyTable, layout), u"Right");
}

TEST(EventName, MouseEventsUseTheStringTable) {
    XmlDocument strings = documentOf(
        u"<s><VK><Left_Button>L</Left_Button><Right_Button>R</Right_Button><Middle_Button>M</Middle_Button>"
        u"<Mouse_Wheel_UP>Up</Mouse_Wheel_UP><Mouse_Wheel_DOWN>Down</Mouse_Wheel_DOWN></VK></s>");
    XmlDocument keyTable = documentOf(u"<t><KEYTABLE><CODE_a2>Left Ctrl</CODE_a2></KEYTABLE></t>");
    TableKeyboardLayout layout;
    struct Case {
        MacroEvent event;
        std::u16string name;
    };
    // For usage 243 the first event field picks the direction: 0 reads Up, while 1 and 7 both read
    // Down. Keyboard usages are named through the key table and the layout.
    const Case cases[] = {
        {{0, 240, 0}, u"L"},   {{1, 241, 0}, u"R"},         {{0, 242, 0}, u"M"},
        {{0, 243, 0}, u"Up"},  {{1, 243, 0}, u"Down"},      {{7, 243, 0}, u"Down"},
        {{0, 0x04, 0}, u"A"},  {{1, 0xE0, 0}, u"Left Ctrl"}, {{0, 0x64, 0}, u"0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eventName(c.event, strings, keyTable, layout), c.name) << int(c.event.key);
    }
    // A keyboard usage has no mouse name, so mouseEventName gives an empty string.
    EXPECT_EQ(mouseEventName({0, 0x04, 0}, strings), u"");
}

TEST(KeyNames, ReadsTheKeyTableOnFirstUseAndKeepsIt) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zr-key-names-" + std::to_string(::getpid()) + ".xml");
    const auto write = [&](const char* text) { std::ofstream(file, std::ios::binary) << text; };
    std::filesystem::remove(file);

    // The file is written only after construction, so the table cannot be read before the first
    // keyName call.
    KeyNames names(file, std::make_unique<TableKeyboardLayout>());
    write("<t><KEYTABLE><CODE_0d>Enter</CODE_0d></KEYTABLE></t>");
    EXPECT_EQ(names.keyName(13), u"Enter");
    write("<t><KEYTABLE><CODE_0d>Return</CODE_0d></KEYTABLE></t>");
    // The rewritten file is ignored because the table from the first call is kept.
    EXPECT_EQ(names.keyName(13), u"Enter");
    XmlDocument strings;
    // eventName uses the same cached table, so usage 0x28 also reads as Enter.
    EXPECT_EQ(names.eventName({0, 0x28, 0}, strings), u"Enter");
    std::filesystem::remove(file);

    KeyNames missing(file, std::make_unique<TableKeyboardLayout>());
    // With no file the table is empty: 13 falls back to VK:d, while 0x5A still takes Z from the
    // layout.
    EXPECT_EQ(missing.keyName(13), u"VK:d");
    EXPECT_EQ(missing.keyName(0x5A), u"Z");
}

}  // namespace
}  // namespace zr
