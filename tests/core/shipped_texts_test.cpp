/*
 * Checks the shipped Strings.xml and table.xml from the program folder. Both must load without
 * errors. The string table must hold every text the programs look up and a name for every
 * catalogued display code. The key table must name every key code the programs can ask for. A
 * fixture loads both files before each test.
 */
#include "core/display_names.hpp"
#include "core/key_code_table.hpp"
#include "core/key_names.hpp"
#include "core/table_keyboard_layout.hpp"
#include "core/xml_document.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace zr {
namespace {

// The build has to define ZR_BIN_DIR as the folder that holds the shipped files.
const std::filesystem::path kProgramFolder = ZR_BIN_DIR;

class ShippedTexts : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed load stops SetUp, and gtest then skips the test body.
        ASSERT_TRUE(strings.load(kProgramFolder / "Strings.xml"));
        ASSERT_TRUE(keyTable.load(kProgramFolder / "table.xml"));
    }

    XmlDocument strings;
    XmlDocument keyTable;
};

TEST_F(ShippedTexts, LoadWithoutErrors) {
    // An empty error text means the parse succeeded.
    EXPECT_EQ(strings.errorText(), u"");
    EXPECT_EQ(keyTable.errorText(), u"");
}

// The texts the programs look up by section and key, beside those reached
// through the display-name catalogue.
TEST_F(ShippedTexts, StringTableHoldsEveryText) {
    const std::pair<std::string_view, std::string_view> keys[] = {
        {"GLOBAL", "FONT"},
        {"GLOBAL", "FONT_SIZE"},
        {"GLOBAL", "FONT_SIZE2"},
        {"GLOBAL", "BTN_FONT_SIZE"},
        {"MAIN", "BUTTON_NORMAL"},
        {"MAIN", "BUTTON_GAME"},
        {"MAIN", "BUTTON_MACRO"},
        {"MAIN", "BUTTON_ASSIGN"},
        {"MAIN", "BUTTON_LIGHT"},
        {"MAIN", "BUTTON_DEMO"},
        {"MAIN", "BUTTON_IMPORT"},
        {"MAIN", "BUTTON_EXPORT"},
        {"MAIN", "BUTTON_LOAD"},
        {"MAIN", "BUTTON_APPLY"},
        {"MAIN", "BUTTON_OK"},
        {"MAIN", "BUTTON_CANCEL"},
        {"MAIN", "BUTTON_RESET"},
        {"WARN_TEXT", "STR_DEVICE_NOT_FOUND"},
        {"WARN_TEXT", "STR_SAME_INSTANCE"},
        {"WARN_TEXT", "STR_WRITE_FAILED"},
        {"LOAD_FINISH_DLG", "BUTTON_OK"},
        {"LOAD_FINISH_DLG", "STR_WRITE"},
        {"LOAD_FINISH_DLG", "STR_LOAD"},
        {"LOAD_FINISH_DLG", "STR_PROMPT"},
        {"LOAD_READ_DLG", "STR_PROMPT"},
        {"LOAD_READ_DLG", "BUTTON_OK"},
        {"LOAD_READ_DLG", "BUTTON_CANCEL"},
        {"KEY_ASSIGN_DLG", "REFLECT_STR"},
        {"KEY_ASSIGN_DLG", "OSD_STR"},
        {"MACRO_EDIT_DLG", "BUTTON_RECORD"},
        {"MACRO_EDIT_DLG", "BUTTON_STOP"},
        {"MACRO_EDIT_DLG", "BUTTON_NAME"},
        {"MACRO_EDIT_DLG", "BUTTON_DELETE"},
        {"MACRO_EDIT_DLG", "BUTTON_APPLY"},
        {"MACRO_EDIT_DLG", "BUTTON_OK"},
        {"MACRO_EDIT_DLG", "BUTTON_CANCEL"},
        {"MACRO_EDIT_DLG", "BUTTON_RESET"},
        {"MACRO_EDIT_DLG", "STR_KEY"},
        {"MACRO_EDIT_DLG", "STR_DELAY_TIME"},
        {"MACRO_EDIT_DLG", "STR_CHECK_TIME"},
        {"MACRO_EDIT_DLG", "STR_CHECK_ONE_TIME"},
        {"MACRO_EDIT_DLG", "STR_CHECK_PRESS_RUN"},
        {"MACRO_EDIT_DLG", "STR_CHECK_CLICK_RUN"},
        {"SWITCH_KEY_DLG", "STR_SWITCH_KEY"},
        {"SWITCH_KEY_DLG", "BUTTON_OK"},
        {"SWITCH_KEY_DLG", "BUTTON_CANCEL"},
        {"SWITCH_KEY_DLG", "BUTTON_RESET"},
        {"KEY_CAPTURE", "STR_FOCUS_ONLY"},
        {"KEY_CAPTURE", "STR_SOURCE_FAILED"},
        {"LIGHT_OPTION_DLG", "MODE_STR"},
        {"LIGHT_OPTION_DLG", "AREA_STR"},
        {"LIGHT_OPTION_DLG", "BTN_RECORD"},
        {"LIGHT_OPTION_DLG", "BTN_STOP"},
        {"DEMO_OPTION_DLG", "MODE_STR"},
        {"DEMO_OPTION_DLG", "LIGHT_STR"},
        {"BUTTONPAGE", "MACRO_SHORTCUT"},
        {"VK", "Left_Button"},
        {"VK", "Right_Button"},
        {"VK", "Middle_Button"},
        {"VK", "Mouse_Wheel_UP"},
        {"VK", "Mouse_Wheel_DOWN"},
        {"LANTERN", "NAME"},
        {"LANTERN", "LAUNCH"},
        {"LANTERN", "EXIT"},
        {"LANTERN", "AUTO_SWITCH"},
        {"LANTERN", "AUTO_RULES"},
    };
    for (const auto& [section, key] : keys) {
        // The section and key go into the failure message to show which text is missing.
        EXPECT_NE(strings.lookupText(section, key), u"") << section << "/" << key;
    }
    EXPECT_EQ(strings.lookupText("GLOBAL", "FONT"), u"Arial");
}

// The name editor opens on the button's caption, so an unnamed macro that the
// user confirms unchanged is named by this text: it must fit the 8-character limit.
TEST_F(ShippedTexts, PlaceholderNameFitsAMacroName) {
    const std::u16string placeholder = strings.lookupText("MACRO_EDIT_DLG", "BUTTON_NAME");
    EXPECT_FALSE(placeholder.empty());
    EXPECT_LE(placeholder.size(), 8u);
}

TEST_F(ShippedTexts, EveryCatalogueCodeHasAText) {
    // A code counts as catalogued when functionStringKey names it or it falls in one of five fixed
    // ranges. displayName must be empty for exactly the codes that are not catalogued.
    for (int code = 0; code < 0x6000; ++code) {
        const bool catalogued = !functionStringKey(code).empty() || (code >= 4097 && code <= 4099) ||
                                (code >= 8193 && code <= 8194) || (code >= 12289 && code <= 12293) ||
                                (code >= 16385 && code <= 16389) || (code >= 20481 && code <= 20486);
        EXPECT_EQ(displayName(code, strings).empty(), !catalogued) << code;
    }
    // The shipped strings name code 160 Standard.
    EXPECT_EQ(displayName(160, strings), u"Standard");
}

TEST_F(ShippedTexts, KeyTableNamesEveryKeyTheProgramsCanName) {
    // The list holds these explicit codes, the ranges 16–20, 32–47, 91–93, 96–123 and 160–183, and
    // every nonzero virtual key in the key-code table, duplicates included.
    std::vector<int> codes = {8, 9, 12, 13, 27, 29, 144, 145, 255, 513, 516, 519};
    for (int first : {16, 32, 91, 96, 160}) {
        // Picks the last code of each range from its first code.
        const int last = first == 16 ? 20 : first == 32 ? 47 : first == 91 ? 93 : first == 96 ? 123 : 183;
        for (int code = first; code <= last; ++code) codes.push_back(code);
    }
    for (const KeyCodeRow& row : keyCodeTable()) {
        if (row.virtualKey != 0) codes.push_back(row.virtualKey);
    }
    for (int code : codes) {
        char key[16];
        // Codes are written in lower-case hex with at least two digits, so 9 becomes CODE_09 and
        // 513 becomes CODE_201.
        std::snprintf(key, sizeof key, "CODE_%02x", static_cast<unsigned>(code));
        EXPECT_NE(keyTable.lookupText("KEYTABLE", key), u"") << key;
    }
}

TEST_F(ShippedTexts, KeyNamesReadWell) {
    TableKeyboardLayout layout;
    const std::pair<int, std::u16string> cases[] = {
        {13, u"Enter"}, {0xA2, u"Left Ctrl"}, {0x70, u"F1"}, {0x61, u"Num 1"}, {0x41, u"A"},
        {0xDC, u"\\"},  {0x7C, u"F13"},       {513, u"Left Button"},
    };
    for (const auto& [virtualKey, name] : cases) {
        // These names come from table.xml and the layout together, as keyName combines them.
        EXPECT_EQ(keyName(virtualKey, keyTable, layout), name) << std::hex << virtualKey;
    }
    // A first field of 1 on usage 243 reads as the wheel-down text from the string table's VK
    // section.
    EXPECT_EQ(eventName({1, 243, 0}, strings, keyTable, layout), u"Wheel Down");
}

}  // namespace
}  // namespace zr
