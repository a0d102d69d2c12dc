#pragma once

#include <QString>
#include <QStringView>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zr::skin {

// The text of (section, key) in one document, "" when it is not there. An
// empty function stands for a document that could not be loaded.
using TextLookup = std::function<std::u16string(std::u16string_view section, std::u16string_view key)>;

// The three documents every skinned window reads, loaded once for the life
// of the program, and the program folder their pictures are found in.
struct SkinDocuments {
    TextLookup skins;    // "Skins.xml": picture file names per window
    TextLookup buttons;  // "Buttons.xml": one button entry per control
    TextLookup strings;  // "Strings.xml": captions, messages and fonts
    std::filesystem::path programFolder;

    QString skin(QStringView section, QStringView key) const { return lookup(skins, section, key); }
    QString button(QStringView section, QStringView key) const { return lookup(buttons, section, key); }
    QString string(QStringView section, QStringView key) const { return lookup(strings, section, key); }

    // The picture file that the skin document names under (section, key):
    // the program folder, "skins\", then the value.
    std::filesystem::path picturePath(QStringView section, QStringView key) const;
    // A path inside the program folder written the Windows way ("Skins\Menu\x.jpg").
    std::filesystem::path programPath(const QString& windowsPath) const;

private:
    static QString lookup(const TextLookup& document, QStringView section, QStringView key);
};

// Loads "Skins.xml", "Buttons.xml" and "Strings.xml" of the program folder;
// a document that cannot be loaded stays empty.
SkinDocuments LoadSkinDocuments(const std::filesystem::path& programFolder);

}  // namespace zr::skin
