// Any text as a button entry (bytes read as UTF-16): parsing never fails and
// the rectangle it gives always has a size of zero or more.
#include "config/skin/button_entry.hpp"

#include <QString>

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char16_t> units(size / 2);
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
    const QStringView text(units.data(), static_cast<qsizetype>(units.size()));
    const zr::skin::ButtonEntry entry = zr::skin::ParseButtonEntry(text);
    const QRect rect = entry.rect();
    if (rect.width() < 0 || rect.height() < 0) std::abort();
    if (entry.tooltip.size() > text.size()) std::abort();
    return 0;
}
