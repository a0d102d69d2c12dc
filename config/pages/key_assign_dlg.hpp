#pragma once

#include "config/pages/keyboard_dlg.hpp"
#include "config/skin/bitmap_btn.hpp"
#include "config/skin/bmp_menu.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "core/config_record.hpp"
#include "core/key_names.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

namespace zr::config {

// The key page of the main window: key remapping (`buttonInfo` of the
// current profile, by clicking a key on the keyboard picture and pressing
// the new key in the switch-key dialog), the hot keys that switch to the
// other profiles (up to three modifiers each, `instance`), and the
// on-screen display switch (`osdEnabled`). Remaps and hot keys are edited
// in game mode only; the page edits the working copy the main window gives it.
class CKeyAssignDlg : public QWidget {
public:
    using InstanceRows = InstanceEntry (*)[kInstanceEntries];

    // Key names from the program folder's "table.xml" and the desktop's layout.
    CKeyAssignDlg(const skin::SkinDocuments& documents, skin::MenuSlot& menus, QWidget* parent = nullptr);
    CKeyAssignDlg(const skin::SkinDocuments& documents, skin::MenuSlot& menus, std::unique_ptr<KeyNames> keyNames,
                  QWidget* parent = nullptr);
    ~CKeyAssignDlg() override;

    // Takes the keyboard picture (only the assignable keys enabled, every
    // light off, then a refresh) or forgets it with none.
    void setKeyboard(CKeyboardDlg* keyboard);
    // The working copy (for groupId, osdEnabled and keyboardMode), the
    // current group, its hot-key rows and the row shown; refreshes when the
    // group changed or `force` is set.
    void Rebind(ConfigRecord* record, GroupBlock* group, InstanceRows instances, int editedRow, bool force);
    // Refreshes when game mode changed.
    void SetGameMode(bool gameMode);
    void Refresh();

    int editedRow() const { return editedRow_; }
    bool gameMode() const { return gameMode_; }
    CKeyboardDlg* keyboard() const { return keyboard_; }
    skin::CBitmapBtn& modeButton() { return mode_; }
    skin::CBitmapBtn& osdButton() { return osd_; }
    skin::CBitmapBtn& checkButton(int slot) { return check_[static_cast<std::size_t>(slot)]; }
    skin::CBitmapBtn& contentButton(int slot) { return content_[static_cast<std::size_t>(slot)]; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createControls();
    void showKey(int index);
    void refreshHotKeys();
    void showConflictWarning();
    void editKey(int index);
    void toggleSlot(int slot);
    void chooseModifier(int code);

    std::int64_t onCommand(const platform::Message& message);
    std::int64_t onMenuChoice(const platform::Message& message);
    std::int64_t onKeyClicked(const platform::Message& message);

    const skin::SkinDocuments& documents_;
    skin::MenuSlot& menus_;
    std::unique_ptr<KeyNames> keyNames_;
    skin::WindowSkin skin_;
    skin::CBitmapBtn reflectLabel_;
    skin::CBitmapBtn osdLabel_;
    skin::CBitmapBtn mode_;
    std::array<skin::CBitmapBtn, kInstanceEntries> check_;
    std::array<skin::CBitmapBtn, kInstanceEntries> content_;
    skin::CBitmapBtn osd_;

    QPointer<CKeyboardDlg> keyboard_;
    ConfigRecord* record_ = nullptr;
    GroupBlock* group_ = nullptr;
    InstanceRows instances_ = nullptr;
    bool gameMode_ = false;
    int editedRow_ = 0;
    int openSlot_ = -1;

    static const platform::MessageHandler<CKeyAssignDlg> kMessages[3];
};

}  // namespace zr::config
