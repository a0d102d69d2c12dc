/*
 * Tests that systemKeyboardLayout builds its keymap from the XKB_DEFAULT_* environment variables
 * when neither DISPLAY nor WAYLAND_DISPLAY is set. It also checks that keyCharacter and keyName
 * report what each key prints under German, French, US and unknown layouts. The fixture clears the
 * display and XKB variables before each test and restores their saved values afterwards, so every
 * test starts from an empty environment. layoutNamed sets only the layout variable before asking
 * for the keymap.
 */
#include "platform/xkb_keyboard_layout.hpp"

#include "core/key_names.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zr::platform {
namespace {

// Runs without a display or compositor: the keymap comes from the XKB_DEFAULT_* variables.
class XkbLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each variable's prior value, or the fact that it was absent, is saved before it is
        // cleared, so TearDown can put the environment back as it was.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XKB_DEFAULT_RULES", "XKB_DEFAULT_MODEL", "XKB_DEFAULT_LAYOUT",
                                 "XKB_DEFAULT_VARIANT", "XKB_DEFAULT_OPTIONS"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }

    // A variable that was unset before the test is unset again, rather than left holding an empty
    // string.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

    // Sets only XKB_DEFAULT_LAYOUT; SetUp left the rules, model, variant and options unset.
    static std::unique_ptr<KeyboardLayout> layoutNamed(const char* layout) {
        ::setenv("XKB_DEFAULT_LAYOUT", layout, 1);
        return systemKeyboardLayout();
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct CharacterCase {
    ScanCode position;
    std::u16string character;
};

TEST_F(XkbLayoutTest, GermanKeymapNamesKeysAsPrinted) {
    const auto layout = layoutNamed("de");
    const CharacterCase cases[] = {
        {{0x15, false}, u"Z"},       // the key right of T
        {{0x2C, false}, u"Y"},       // the key right of left Shift
        {{0x27, false}, u"\u00D6"},  // Caps Lock gives the capital umlaut
        {{0x1E, false}, u"A"},
        {{0x02, false}, u"1"},       // Caps Lock leaves digits alone
        {{0x29, false}, u"^"},       // dead key: the accent alone
        {{0x0D, false}, u"\u00B4"},
        {{0x1C, false}, u""},        // Enter types a control character
        {{0x1D, true}, u""},         // right Ctrl
        {{0x3B, false}, u""},        // F1
        {{0x75, false}, u""},        // no Linux key
    };
    // Streaming the scan code in hex into the failure message tells which case failed.
    for (const CharacterCase& c : cases) {
        EXPECT_EQ(layout->keyCharacter(c.position), c.character) << std::hex << int(c.position.code);
    }
}

TEST_F(XkbLayoutTest, KeyNamesFollowTheGermanKeymap) {
    const auto layout = layoutNamed("de");
    XmlDocument keyTable;
    // The table names 0x5A as Z, yet under the German keymap keyName returns Y, so a printing key
    // takes its name from the layout. 0xA2 prints nothing and keeps the table's "Left Ctrl".
    keyTable.setDocument(u"<t><KEYTABLE><CODE_5a>Z</CODE_5a><CODE_a2>Left Ctrl</CODE_a2></KEYTABLE></t>");
    EXPECT_EQ(keyName(0x5A, keyTable, *layout), u"Y");
    EXPECT_EQ(keyName(0x59, keyTable, *layout), u"Z");
    EXPECT_EQ(keyName(0xC0, keyTable, *layout), u"^");
    EXPECT_EQ(keyName(0xA2, keyTable, *layout), u"Left Ctrl");
}

// No layout variable is set here, so the keymap is US: 0x15 gives Y and 0x2C gives Z, the reverse
// of the German case.
TEST_F(XkbLayoutTest, WithoutAnyNameTheKeymapIsUs) {
    const auto layout = systemKeyboardLayout();
    EXPECT_EQ(layout->keyCharacter({0x15, false}), u"Y");
    EXPECT_EQ(layout->keyCharacter({0x2C, false}), u"Z");
    EXPECT_EQ(layout->keyCharacter({0x27, false}), u";");
    EXPECT_EQ(layout->keyCharacter({0x29, false}), u"`");
}

TEST_F(XkbLayoutTest, FrenchKeymapFollowsAzerty) {
    const auto layout = layoutNamed("fr");
    EXPECT_EQ(layout->keyCharacter({0x10, false}), u"A");
    EXPECT_EQ(layout->keyCharacter({0x1E, false}), u"Q");
    EXPECT_EQ(layout->keyCharacter({0x32, false}), u",");
}

// An unrecognised layout name still yields a non-null layout whose 0x1E key prints A.
TEST_F(XkbLayoutTest, UnknownLayoutStillGivesALayout) {
    const auto layout = layoutNamed("no-such-layout");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->keyCharacter({0x1E, false}), u"A");
}

}  // namespace
}  // namespace zr::platform
