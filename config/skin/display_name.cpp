#include "config/skin/display_name.hpp"

namespace zr::skin {

QString DisplayName(const SkinDocuments& documents, int code) {
    return QString::fromStdU16String(displayName(code, StringsLookup(documents)));
}

StringLookup StringsLookup(const SkinDocuments& documents) {
    // The core's section and key names are ASCII.
    return [&documents](std::string_view section, std::string_view key) {
        return documents.string(QString::fromLatin1(section), QString::fromLatin1(key)).toStdU16String();
    };
}

}  // namespace zr::skin
