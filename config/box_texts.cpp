/*
 * Resolves the message box's texts and shows them. Each BoxText maps to a section and key of the
 * string table and a loading flag; BoxTextString looks that entry up in the skin documents.
 * ShowMessageBox shows any text in the skinned box and returns once it closes, and
 * ResetMacroKeysString builds the import notice from the same documents.
 */
#include "config/box_texts.hpp"

#include "config/load_finish_dlg.hpp"
#include "config/skin/display_name.hpp"
#include "core/import_notice.hpp"

namespace zr::config {

// The switch has no default, so a value outside the enumerators falls through to an entry with
// empty section and key and loading false.
BoxTextEntry BoxTextEntryOf(BoxText text) {
    switch (text) {
        case BoxText::DeviceNotFound: return {u"WARN_TEXT", u"STR_DEVICE_NOT_FOUND", false};
        // Only Download and Upload open the box in its loading state.
        case BoxText::Download: return {u"LOAD_FINISH_DLG", u"STR_WRITE", true};
        case BoxText::Upload: return {u"LOAD_FINISH_DLG", u"STR_LOAD", true};
        case BoxText::UploadFinished: return {u"LOAD_FINISH_DLG", u"STR_PROMPT", false};
        case BoxText::WriteFailed: return {u"WARN_TEXT", u"STR_WRITE_FAILED", false};
        case BoxText::ReadFailed: return {u"WARN_TEXT", u"STR_READ_FAILED", false};
        case BoxText::NotConfiguration: return {u"WARN_TEXT", u"STR_NOT_CONFIGURATION", false};
        case BoxText::SettingsNotWritable: return {u"WARN_TEXT", u"STR_SETTINGS_NOT_WRITABLE", false};
    }
    return {};
}

QString BoxTextString(const skin::SkinDocuments& documents, BoxText text) {
    const BoxTextEntry entry = BoxTextEntryOf(text);
    return documents.string(entry.section, entry.key);
}

void ShowMessageBox(const skin::SkinDocuments& documents, const QString& text, QWidget* parent) {
    // exec runs the box's own event loop until it closes, and the box is destroyed on return.
    CLoadFinishDlg box(documents, parent);
    box.SetText(text);
    box.exec();
}

QString ResetMacroKeysString(const skin::SkinDocuments& documents, const MacroKeySet& keys) {
    return QString::fromStdU16String(resetMacroKeysText(keys, skin::StringsLookup(documents)));
}

}  // namespace zr::config
