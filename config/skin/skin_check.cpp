/*
 * Checks the skin files before any window is built and returns the first fault found as a
 * SkinFault. FindSkinFault loads Skins.xml and Buttons.xml through documentFault, looks up each
 * entry of kBackgrounds in the skin document, walks every value of that document through
 * namedPictureFault, and last checks the Enter key's mask with pictureFault. Pictures are judged
 * by their header only, and ShowSkinFault passes a fault to ShowSkinError as "file: problem".
 */
#include "config/skin/skin_check.hpp"

#include "config/skin/key_layout.hpp"
#include "config/skin/skin_window.hpp"
#include "core/xml_document.hpp"
#include "platform/folders.hpp"

#include <QImageReader>

#include <string_view>
#include <system_error>

namespace zr::skin {
namespace {

// Each window's background: its size is the window's size, so without it a
// window (or a modal box) would be opened with no size at all.
struct Background {
    std::u16string_view section;
    std::u16string_view key;
};
// Twelve (section, key) pairs; PROGRESS_PIC is the only one read under NORMAL rather than
// MAIN_NORMAL.
constexpr Background kBackgrounds[] = {
    {u"MAIN", u"MAIN_NORMAL"},           {u"LOAD_FINISH_DLG", u"MAIN_NORMAL"}, {u"LOADING_DLG", u"MAIN_NORMAL"},
    {u"LOAD_READ_DLG", u"MAIN_NORMAL"},  {u"PROGRESS_PIC", u"NORMAL"},         {u"KEYBOARD_DLG", u"MAIN_NORMAL"},
    {u"KEY_ASSIGN_DLG", u"MAIN_NORMAL"}, {u"MACRO_MANAGE", u"MAIN_NORMAL"},    {u"MACRO_EDIT_DLG", u"MAIN_NORMAL"},
    {u"LIGHT_OPTION_DLG", u"MAIN_NORMAL"}, {u"DEMO_OPTION_DLG", u"MAIN_NORMAL"}, {u"SWITCH_KEY_DLG", u"MAIN_NORMAL"},
};

std::string utf8(std::u16string_view text) {
    return QString::fromStdU16String(std::u16string(text)).toStdString();
}

// The error_code overload makes an unreadable path count as a missing file instead of throwing.
bool fileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Existence is tested first so that a missing file and a malformed one give different problems; on
// success `document` stays loaded for the caller.
std::optional<SkinFault> documentFault(XmlDocument& document, const std::filesystem::path& path) {
    if (!fileExists(path)) return SkinFault{path, "the file is missing"};
    if (!document.load(path)) return SkinFault{path, "the file is not a well-formed XML document"};
    return std::nullopt;
}

// QImageReader's size() comes from the header, so the picture is not decoded; a size of zero in
// either direction counts as no picture.
std::optional<SkinFault> pictureFault(const std::filesystem::path& path) {
    if (!fileExists(path)) return SkinFault{path, "the picture is missing"};
    QImageReader reader(QString::fromStdString(path.string()));
    if (!reader.canRead() || !reader.size().isValid() || reader.size().isEmpty())
        return SkinFault{path, "the file holds no picture that can be read"};
    return std::nullopt;
}

// Every value of the skin document names a picture of "skins\".
std::optional<SkinFault> namedPictureFault(XmlDocument& skins, const std::filesystem::path& programFolder) {
    // The walk restarts from the document's beginning, whatever lookups ran before; a document
    // with no element holding a child has nothing to check.
    skins.resetPosition();
    if (!skins.findElement() || !skins.findChildElement()) return std::nullopt;
    skins.intoElement();
    do {
        while (skins.findChildElement()) {
            const std::u16string name = skins.getChildData();
            // An empty value names no file and is passed over rather than resolved to the bare
            // "skins\" folder.
            if (name.empty()) continue;
            const auto path = platform::resolveProgramPath(programFolder, "skins\\" + utf8(name));
            if (auto fault = pictureFault(path)) return fault;
        }
    } while (skins.findElement());
    return std::nullopt;
}

}  // namespace

std::optional<SkinFault> FindSkinFault(const std::filesystem::path& programFolder) {
    const auto skinsPath = platform::resolveProgramPath(programFolder, "Skins.xml");
    XmlDocument skins;
    if (auto fault = documentFault(skins, skinsPath)) return fault;
    XmlDocument buttons;
    if (auto fault = documentFault(buttons, platform::resolveProgramPath(programFolder, "Buttons.xml"))) return fault;

    // A missing entry is reported against Skins.xml itself, e.g. "it names no picture for MAIN
    // MAIN_NORMAL", before any picture file is opened.
    for (const Background& background : kBackgrounds) {
        if (skins.lookupText(background.section, background.key).empty())
            return SkinFault{skinsPath, "it names no picture for " + utf8(background.section) + " " + utf8(background.key)};
    }
    if (auto fault = namedPictureFault(skins, programFolder)) return fault;
    return pictureFault(platform::resolveProgramPath(programFolder, kEnterKeyMask));
}

void ShowSkinFault(const SkinFault& fault, QWidget* parent) {
    ShowSkinError(parent, QString::fromStdString(fault.file.string() + ": " + fault.problem));
}

}  // namespace zr::skin
