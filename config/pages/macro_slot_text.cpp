/*
 * Converts a slot's fixed UTF-16 name to and from QString, and looks up display text for macro
 * events and function codes in the skin's string tables.
 */
#include "config/pages/macro_slot_text.hpp"

#include "core/display_names.hpp"
#include "core/key_code_table.hpp"
#include "core/key_names.hpp"

#include <algorithm>
#include <iterator>

namespace zr::config {

QString MacroSlotName(const MacroSlot& slot) {
    // With no zero in the array, the whole array is the name.
    const auto* end = std::find(std::begin(slot.name), std::end(slot.name), u'\0');
    return QString::fromUtf16(slot.name, end - std::begin(slot.name));
}

void SetMacroSlotName(MacroSlot& slot, const QString& name) {
    std::fill(std::begin(slot.name), std::end(slot.name), u'\0');
    // One unit is kept back, so the zero written by the fill always ends the name.
    const qsizetype units = std::min<qsizetype>(name.size(), kMacroNameUnits - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(name.utf16()), units, slot.name);
}

EventNamer MacroEventNamer(const skin::SkinDocuments& documents, KeyNames& keyNames) {
    // Captures by reference: the documents and key names must outlive the returned namer.
    return [&documents, &keyNames](const MacroEvent& event) {
        const std::string_view mouse = mouseEventKey(event);
        if (!mouse.empty())
            return documents.string(u"VK", QString::fromLatin1(mouse.data(), static_cast<qsizetype>(mouse.size())));
        // A keyboard event is named by converting its usage code back to a virtual key.
        return QString::fromStdU16String(keyNames.keyName(virtualKeyFromUsage(event.key)));
    };
}

QString FunctionText(const skin::SkinDocuments& documents, int code) {
    const std::string_view key = functionStringKey(code);
    // A code with no string key gives an empty text, with no lookup.
    if (key.empty()) return {};
    return documents.string(u"FUNCTION", QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
}

}  // namespace zr::config
