#pragma once

#include "config/pages/macro_delay_edit.hpp"
#include "config/pages/macro_list_box.hpp"
#include "config/pages/macro_recorder.hpp"
#include "config/pages/macro_slot_text.hpp"
#include "config/skin/bitmap_btn.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "core/config_record.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"
#include "platform/qt/window_title.hpp"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace zr::config {

// Lets the user choose a key for an event (the switch-key dialog, without a
// default key); nothing when cancelled.
using KeyChooser = std::function<std::optional<std::uint8_t>(std::uint8_t current, QWidget* parent)>;

// What the editor needs from the program: the skin, key names, the time
// of keystrokes and the key chooser.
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
class CMacroEditDlg : public QDialog {
public:
    CMacroEditDlg(MacroSlot& slot, const MacroEditorContext& context, QWidget* parent = nullptr);
    ~CMacroEditDlg() override;

    bool recording() const { return record_.checked; }
    const MacroRecorder& recorder() const { return recorder_; }
    CMacroListBox& list() { return list_; }
    CMacroDelayEdit& delayPopup() { return *delayPopup_; }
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
    void setRecordCaption(bool recording);
    void toggleRecording();
    void deleteSelected();
    void resetSlot();
    void changeKey(int line);
    void editDelay(int line);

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
    int delayLine_ = -1;

    static const platform::MessageHandler<CMacroEditDlg> kMessages[5];
};

}  // namespace zr::config
