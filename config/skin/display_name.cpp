#include "config/skin/display_name.hpp"

#include "core/display_names.hpp"

namespace zr::skin {

QString DisplayName(const SkinDocuments& documents, int code) {
    // Section and key names of the catalogue are ASCII.
    return QString::fromStdU16String(displayName(code, [&documents](std::string_view section, std::string_view key) {
        return documents.string(QString::fromLatin1(section), QString::fromLatin1(key)).toStdU16String();
    }));
}

}  // namespace zr::skin
