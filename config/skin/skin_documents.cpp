#include "config/skin/skin_documents.hpp"

#include "platform/folders.hpp"

namespace zr::skin {
namespace {

std::u16string_view view(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

QString SkinDocuments::lookup(const TextLookup& document, QStringView section, QStringView key) {
    if (!document) return {};
    return QString::fromStdU16String(document(view(section), view(key)));
}

std::filesystem::path SkinDocuments::picturePath(QStringView section, QStringView key) const {
    return programPath(QStringLiteral("skins\\") + skin(section, key));
}

std::filesystem::path SkinDocuments::programPath(const QString& windowsPath) const {
    return platform::resolveProgramPath(programFolder, windowsPath.toStdString());
}

}  // namespace zr::skin
