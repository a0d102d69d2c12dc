#pragma once

#include "config/skin/skin_documents.hpp"
#include "core/settings_file.hpp"

#include <QString>
#include <QStringView>

class QWidget;

namespace zr::config {

// The situations in which the main window shows the message and progress box.
enum class BoxText {
    DeviceNotFound,  // the keyboard is not connected at start
    Download,        // apply: the configuration is being written to the keyboard
    Upload,          // the keyboard's configuration is being read
    UploadFinished,  // the read has ended; the box leaves its loading state
    WriteFailed,     // the settings or a configuration file could not be written
    ReadFailed,        // the file chosen for import cannot be read
    NotConfiguration,  // the file chosen for import holds no configuration
    SettingsNotWritable,  // at start: the settings file cannot be written (%1 the file, %2 why)
};

// Where the box's text of a situation lies in the string table, and whether
// the box shows it in its loading state.
struct BoxTextEntry {
    QStringView section;
    QStringView key;
    bool loading = false;
};

BoxTextEntry BoxTextEntryOf(BoxText text);
QString BoxTextString(const skin::SkinDocuments& documents, BoxText text);

// Shows `text` in the skinned message box, modally, centred on `parent` (on
// the screen when there is none).
void ShowMessageBox(const skin::SkinDocuments& documents, const QString& text, QWidget* parent);

// After an import: which macro keys were damaged in the file and hold their
// defaults now.
QString ResetMacroKeysString(const skin::SkinDocuments& documents, const MacroKeySet& keys);

}  // namespace zr::config
