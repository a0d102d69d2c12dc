/*
 * Tests displayName, which turns a numeric menu code into a label. Codes form families by range,
 * and each family is looked up in its own section of an XML string catalogue, except modifiers,
 * whose labels are fixed. displayCodeOfModifier, modifierOfDisplayCode and functionStringKey
 * expose the mappings behind it.
 */
#include "core/display_names.hpp"
#include "core/xml_document.hpp"

#include <gtest/gtest.h>

namespace zr {
namespace {

XmlDocument stringsWith(std::u16string text) {
    XmlDocument document;
    document.setDocument(std::move(text));
    return document;
}

struct NameCase {
    int code;
    std::u16string text;
};

TEST(DisplayName, LooksUpEachFamilyInItsSection) {
    XmlDocument strings = stringsWith(
        u"<s><FUNCTION><MACRO>Macro</MACRO><OF_UNDO>Undo</OF_UNDO><STANDARD>Standard</STANDARD>"
        u"<DISABLED>Off</DISABLED><CACULATOR>Calc</CACULATOR></FUNCTION>"
        u"<MAIN><PROFILE_1>P1</PROFILE_1><PROFILE_2>P2</PROFILE_2><PROFILE_3>P3</PROFILE_3></MAIN>"
        u"<LIGHT_OPTION_DLG><MODE_CM1>CM1</MODE_CM1><MODE_CM2>CM2</MODE_CM2>"
        u"<PERCENT_0>0</PERCENT_0><PERCENT_100>100</PERCENT_100></LIGHT_OPTION_DLG>"
        u"<DEMO_OPTION_DLG><MODE_SEL_DEFAULT>Steady</MODE_SEL_DEFAULT><MODE_SEL_4>Chase</MODE_SEL_4>"
        u"</DEMO_OPTION_DLG></s>");
    // Families start one past a multiple of 4096: 4097 reads PROFILE_1 under MAIN, 8193 MODE_CM1,
    // 12289 PERCENT_0, 16385 MODE_SEL_DEFAULT and 20481 L-CTRL. Function codes use FUNCTION keys,
    // such as 128 for CACULATOR. Codes just outside a family give an empty string.
    const NameCase cases[] = {
        {32, u"Macro"},     {97, u"Undo"},      {128, u"Calc"},     {160, u"Standard"}, {176, u"Off"},
        {4097, u"P1"},      {4098, u"P2"},      {4099, u"P3"},      {8193, u"CM1"},     {8194, u"CM2"},
        {12289, u"0"},      {12293, u"100"},    {16385, u"Steady"}, {16389, u"Chase"},  {20481, u"L-CTRL"},
        {20486, u"R-ALT"},
        // Codes the catalogue does not hold.
        {0, u""},           {31, u""},          {33, u""},          {177, u""},         {4096, u""},
        {4100, u""},        {8195, u""},        {12294, u""},       {16390, u""},       {20480, u""},
        {20487, u""},       {-1, u""},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(displayName(c.code, strings), c.text) << c.code;
    }
}

TEST(DisplayName, ModifierNamesNeedNoStringTable) {
    XmlDocument empty;
    // Modifier labels come without any catalogue, while the other families then give an empty
    // string.
    EXPECT_EQ(displayName(20484, empty), u"R-CTRL");
    EXPECT_EQ(displayName(20482, empty), u"L-SHIFT");
    EXPECT_EQ(displayName(160, empty), u"");
    EXPECT_EQ(displayName(4098, empty), u"");
}

TEST(DisplayName, ModifierBitsAndMenuCodesCorrespond) {
    const int bits[] = {0, 1, 2, 4, 5, 6};
    for (int i = 0; i < 6; ++i) {
        // The six bits map to 20481 through 20486 in order, so bit 4 is 20484, R-CTRL.
        EXPECT_EQ(displayCodeOfModifier(bits[i]), 20481 + i);
        EXPECT_EQ(modifierOfDisplayCode(20481 + i), bits[i]);
    }
}

TEST(DisplayName, FunctionKeysAreTheStoredNames) {
    EXPECT_EQ(functionStringKey(48), "IE");
    EXPECT_EQ(functionStringKey(95), "OF_SAVE_AS");
    EXPECT_EQ(functionStringKey(144), "MY_COMPUTER");
    // 98 gives an empty key, as no name is stored for it.
    EXPECT_EQ(functionStringKey(98), "");
}

}  // namespace
}  // namespace zr
