/*
 * Maps display codes to text. displayName first tries the function-code table, with its key looked
 * up in section "FUNCTION". Next it tries the four families, each a section with up to five keys
 * counted from its first code. Last come the six modifier names, which are fixed ASCII; any other
 * code gives an empty text. The modifier converters translate between HID modifier bits and the
 * consecutive display codes.
 */
#include "core/display_names.hpp"

#include "core/text_codec.hpp"
#include "core/xml_document.hpp"

#include <array>
#include <utility>

namespace zr {
namespace {

constexpr auto kFunctionKeys = std::to_array<std::pair<int, std::string_view>>({
    {32, "MACRO"},           {48, "IE"},           {49, "IE_NEW_WINDOW"},  {50, "IE_NEW_TAB"},
    {51, "IE_PRINT"},        {52, "IE_HOME"},      {53, "IE_BACK"},        {54, "IE_FORWARD"},
    {55, "IE_STOP"},         {56, "IE_REFRESH"},   {57, "IE_FAVORITES"},   {64, "SYSTEM"},
    {65, "SYS_SHUT_DOWN"},   {66, "SYS_SLEEP"},    {67, "SYS_WAKE"},       {80, "OFFICE"},
    {81, "OF_COPY"},         {82, "OF_CUT"},       {83, "OF_DEL"},         {84, "OF_END"},
    {85, "OF_HOME"},         {86, "OF_INSERT"},    {87, "OF_NEW"},         {88, "OF_OPEN"},
    {89, "OF_PAGE_UP"},      {90, "OF_PAGE_DOWN"}, {91, "OF_PASTE"},       {92, "OF_PRINT"},
    {93, "OF_REDO"},         {94, "OF_SAVE"},      {95, "OF_SAVE_AS"},     {96, "OF_SELECT_ALL"},
    {97, "OF_UNDO"},         {112, "EMAIL"},       {128, "CACULATOR"},     {144, "MY_COMPUTER"},
    {160, "STANDARD"},       {176, "DISABLED"},
});

struct Family {
    int firstCode;
    std::string_view section;
    std::array<std::string_view, 5> keys;
};

constexpr Family kFamilies[] = {
    {kDisplayProfile1, "MAIN", {"PROFILE_1", "PROFILE_2", "PROFILE_3"}},
    {kDisplayPatternCm1, "LIGHT_OPTION_DLG", {"MODE_CM1", "MODE_CM2"}},
    {kDisplayLevel0, "LIGHT_OPTION_DLG", {"PERCENT_0", "PERCENT_25", "PERCENT_50", "PERCENT_75", "PERCENT_100"}},
    {kDisplayEffectDefault, "DEMO_OPTION_DLG",
     {"MODE_SEL_DEFAULT", "MODE_SEL_1", "MODE_SEL_2", "MODE_SEL_3", "MODE_SEL_4"}},
};

// The modifier names are the same in every language and are not looked up.
constexpr std::string_view kModifierNames[] = {"L-CTRL", "L-SHIFT", "L-ALT", "R-CTRL", "R-SHIFT", "R-ALT"};

}  // namespace

// Bits 0..2 map to 0x5001..0x5003 and bits 4..6 map to 0x5004..0x5006; bit 6 gives 0x5006, the
// sixth name, "R-ALT".
int displayCodeOfModifier(int modifier) { return kDisplayLeftCtrl + modifier - (modifier > 2 ? 1 : 0); }

int modifierOfDisplayCode(int code) {
    const int index = code - kDisplayLeftCtrl;
    // Indexes 3..5 move up one bit, so 0x5004 gives bit 4.
    return index > 2 ? index + 1 : index;
}

std::string_view functionStringKey(int code) {
    // A linear search over 38 entries; an unlisted code such as 33 gives an empty key.
    for (const auto& [functionCode, key] : kFunctionKeys) {
        if (functionCode == code) return key;
    }
    return {};
}

std::u16string displayName(int code, XmlDocument& strings) {
    return displayName(code, [&strings](std::string_view section, std::string_view key) {
        return strings.lookupText(section, key);
    });
}

std::u16string displayName(int code, const StringLookup& lookup) {
    if (const std::string_view key = functionStringKey(code); !key.empty()) return lookup("FUNCTION", key);
    for (const Family& family : kFamilies) {
        const int index = code - family.firstCode;
        // Families with fewer keys leave empty slots at the end of their five, so kDisplayProfile1
        // + 3 finds no key and ends with an empty text.
        if (index >= 0 && index < static_cast<int>(family.keys.size()) && !family.keys[index].empty()) {
            // Example: kDisplayLevel0 + 2 is looked up as LIGHT_OPTION_DLG / PERCENT_50.
            return lookup(family.section, family.keys[index]);
        }
    }
    const int modifierIndex = code - kDisplayLeftCtrl;
    if (modifierIndex >= 0 && modifierIndex < static_cast<int>(std::size(kModifierNames))) {
        return asciiToUtf16(kModifierNames[modifierIndex]);
    }
    return {};
}

}  // namespace zr
