/*
 * Lists the macro keys of a set, grouped by profile, and puts that list into the string table's
 * macro-reset warning; resetMacroKeysText names each profile through displayName, counting from
 * kDisplayProfile1.
 */
#include "core/import_notice.hpp"

namespace zr {

std::u16string listMacroKeys(const MacroKeySet& keys, const std::function<std::u16string(int profile)>& profileName) {
    std::u16string list;
    for (int g = 0; g < kGroupCount; ++g) {
        std::u16string profile;
        for (int i = 0; i < kMacroKeyCount; ++i) {
            if (!keys.contains(g, i)) continue;
            profile += profile.empty() ? profileName(g) + u": " : u", ";
            profile += u'G';
            // Key index i is shown as G(i+1), written out digit by digit: i = 11 writes '1' then
            // '2' for G12, while i = 2 writes only '3' for G3.
            if (i + 1 >= 10) profile += static_cast<char16_t>(u'0' + (i + 1) / 10);
            profile += static_cast<char16_t>(u'0' + (i + 1) % 10);
        }
        if (profile.empty()) continue;
        if (!list.empty()) list += u"; ";
        list += profile;
    }
    return list;
}

std::u16string resetMacroKeysText(const MacroKeySet& keys, const StringLookup& lookup) {
    std::u16string text = lookup("WARN_TEXT", "STR_MACROS_RESET");
    const std::u16string list =
        listMacroKeys(keys, [&](int profile) { return displayName(kDisplayProfile1 + profile, lookup); });
    if (const auto at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, list);
    return text;
}

}  // namespace zr
