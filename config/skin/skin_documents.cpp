/*
 * Loads the three skin documents once and hands each out as a TextLookup closure; SkinDocuments
 * turns QStringView section and key into those lookups and turns picture names into paths under
 * the program folder.
 */
#include "config/skin/skin_documents.hpp"

#include "core/xml_document.hpp"
#include "platform/folders.hpp"

#include <memory>

namespace zr::skin {
namespace {

// Reinterprets the UTF-16 code units without copying, so the view is valid only while `text` is.
std::u16string_view view(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

TextLookup loadDocument(const std::filesystem::path& programFolder, std::string_view name) {
    auto document = std::make_shared<XmlDocument>();
    document->load(platform::resolveProgramPath(programFolder, name));
    // The closure holds the document by shared pointer, so every copy of the lookup reads the one
    // loaded document and keeps it alive.
    return [document](std::u16string_view section, std::u16string_view key) {
        return document->lookupText(section, key);
    };
}

}  // namespace

SkinDocuments LoadSkinDocuments(const std::filesystem::path& programFolder) {
    return {loadDocument(programFolder, "Skins.xml"), loadDocument(programFolder, "Buttons.xml"),
            loadDocument(programFolder, "Strings.xml"), programFolder};
}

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
