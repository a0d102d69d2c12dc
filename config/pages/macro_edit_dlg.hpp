#pragma once

#include "config/pages/macro_delay_edit.hpp"
#include "config/pages/macro_list_box.hpp"
#include "config/pages/macro_recorder.hpp"
#include "config/pages/macro_slot_text.hpp"
#include "config/pages/rename.hpp"
#include "config/keys_to_hook.hpp"
#include "config/pawl_library.hpp"
#include "config/skin/bitmap_btn.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "core/config_record.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"
#include "platform/qt/window_title.hpp"

#include <QDialog>
#include <QPointer>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace zr::config {

// Lets the user choose a key for an event (the switch-key dialog, without a
// default key); nothing when cancelled.
using KeyChooser = std::function<std::optional<std::uint8_t>(std::uint8_t current, QWidget* parent)>;

// The switch-key dialog as the editor's key chooser.
KeyChooser SwitchKeyChooser(const skin::SkinDocuments& documents, KeyNames& keyNames);

// What the editor needs from the program: the skin (whose program folder
// also holds the hook library), key names, the time of keystrokes and the
// key chooser.
struct MacroEditorContext {
    const skin::SkinDocuments& documents;
    EventNamer eventName;
    TickClock& clock;
    KeyChooser chooseKey;
};

// The modal dialog in which the user records and edits the macro of one
// G-key, on a copy of its slot: recording keystrokes system-wide, inserting
// after the selected line, deleting a press with its release, changing an
// event's key or delay, renaming, and choosing the repeat mode. It ends with
// Accepted (OK) or Rejected (Cancel, or WM_CLOSE to "ZR440_MACRO").
// Keystrokes come system-wide from the hook library while recording, and
// the dialog's controls get no keys then. Pause/Break stops a recording and
// is never recorded, so the keyboard alone starts (Space on Record) and
// stops one. Otherwise the list takes arrows, Enter (change the key), F2
// (change the delay) and Delete, and lets Tab and Escape through.
class CMacroEditDlg : public QDialog {
public:
    CMacroEditDlg(MacroSlot& slot, const MacroEditorContext& context, QWidget* parent = nullptr);
    ~CMacroEditDlg() override;

    bool recording() const { return record_.checked; }
    const MacroRecorder& recorder() const { return recorder_; }
    CMacroListBox& list() { return list_; }
    CMacroDelayEdit& delayPopup() { return *delayPopup_; }
    CRename* nameEditor() const { return nameEditor_.data(); }
    const PawlLibrary& hookLibrary() const { return hook_; }
    // Said below the list from the first recording on when keys reach the
    // editor only while it has the focus.
    const QString& captureNote() const { return captureNote_; }
    skin::CBitmapBtn& control(QStringView key);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::int64_t onCommand(const platform::Message& message);
    std::int64_t onKeystroke(const platform::Message& message);
    std::int64_t onLineDoubleClick(const platform::Message& message);
    std::int64_t onPopupDone(const platform::Message& message);
    std::int64_t onClose(const platform::Message& message);

    void paintCaptions();
    void createControls();
    void showNameAndMode();
    void loadList();
    QString lineText(int index) const;
    void rebuildLine(int index);
    void describeLine(int index);
    void setRecordCaption(bool recording);
    void showCaptureNote();
    void toggleRecording();
    void stopRecordingByKey();
    void deleteSelected();
    void resetSlot();
    void changeKey(int line);
    void editDelay(int line);
    void openNameEditor();
    void closeNameEditor();

    MacroSlot& slot_;
    MacroEditorContext context_;
    std::unique_ptr<platform::WindowTitle> title_;
    MacroRecorder recorder_;
    skin::WindowSkin skin_;
    skin::CBitmapBtn apply_;
    skin::CBitmapBtn ok_;
    skin::CBitmapBtn cancel_;
    skin::CBitmapBtn reset_;
    skin::CBitmapBtn name_;
    skin::CBitmapBtn record_;
    skin::CBitmapBtn checkTime_;
    std::array<skin::CBitmapBtn, 3> modes_;
    skin::CBitmapBtn delete_;
    CMacroListBox list_;
    std::unique_ptr<CMacroDelayEdit> delayPopup_;
    // The delay popup's value goes to the line that was double-clicked, even
    // if the selection moved while the popup was open.
    int delayLine_ = -1;
    QPointer<CRename> nameEditor_;
    QString captureNote_;
    // Virtual keys pressed since the recording began: the release of a key
    // pressed before (Space or Enter on Record) is not part of the macro.
    std::bitset<256> pressed_;
    KeysToHook keys_;
    PawlLibrary hook_;  // after the title: the hook finds the dialog by it

    static const platform::MessageHandler<CMacroEditDlg> kMessages[5];
};

}  // namespace zr::config
