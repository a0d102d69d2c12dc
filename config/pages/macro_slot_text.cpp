#include "config/pages/macro_slot_text.hpp"

#include "core/display_names.hpp"

#include <algorithm>
#include <iterator>

namespace zr::config {

QString MacroSlotName(const MacroSlot& slot) {
    const auto* end = std::find(std::begin(slot.name), std::end(slot.name), u'\0');
    return QString::fromUtf16(slot.name, end - std::begin(slot.name));
}

void SetMacroSlotName(MacroSlot& slot, const QString& name) {
    std::fill(std::begin(slot.name), std::end(slot.name), u'\0');
    const qsizetype units = std::min<qsizetype>(name.size(), kMacroNameUnits - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(name.utf16()), units, slot.name);
}

QString FunctionText(const skin::SkinDocuments& documents, int code) {
    const std::string_view key = functionStringKey(code);
    if (key.empty()) return {};
    return documents.string(u"FUNCTION", QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
}

}  // namespace zr::config
