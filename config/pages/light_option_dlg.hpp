#pragma once

#include "config/pages/keyboard_dlg.hpp"
#include "config/skin/bitmap_btn.hpp"
#include "config/skin/bmp_menu.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "core/config_record.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"

#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace zr::config {

// The custom lighting page: which of the two custom patterns (CM1, CM2) the
// active lighting block shows, its brightness, and the pattern itself,
// recorded by clicking keys on the keyboard picture while "record" is on.
// It edits `customIndex`, `customLevel` and `customPattern` of the block
// the main window hands it; nothing reaches the keyboard until Apply.
class CLightOptionDlg : public QWidget {
public:
    // The documents and the menu slot must outlive the page.
    CLightOptionDlg(const skin::SkinDocuments& documents, skin::MenuSlot& menus, QWidget* parent = nullptr);
    ~CLightOptionDlg() override;

    // The active lighting block of the working copy; refreshes the page when
    // it is another block than before or when `force` is set.
    void SetLightBlock(LightBlock* block, bool force);
    // Takes the keyboard picture (all keys enabled, then a refresh) or, with
    // none, gives it up and stops recording. Nothing happens for the picture already held.
    void setKeyboard(CKeyboardDlg* keyboard);
    void StopRecording();
    // Shows the block: its pattern as checked keys, its level as every key's
    // light, and the names of pattern and level on the two buttons.
    void Refresh();

    bool recording() const { return record_.checked; }
    LightBlock* lightBlock() const { return block_; }
    CKeyboardDlg* keyboard() const { return keyboard_; }
    skin::CBitmapBtn& modeButton() { return mode_; }
    skin::CBitmapBtn& recordButton() { return record_; }
    skin::CBitmapBtn& lightButton() { return light_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setRecordCaption();
    std::int64_t onCommand(const platform::Message& message);
    std::int64_t onMenuChoice(const platform::Message& message);
    std::int64_t onKeyClicked(const platform::Message& message);

    const skin::SkinDocuments& documents_;
    skin::MenuSlot& menus_;
    skin::WindowSkin skin_;
    skin::CBitmapBtn modeLabel_;
    skin::CBitmapBtn areaLabel_;
    skin::CBitmapBtn mode_;
    skin::CBitmapBtn record_;
    skin::CBitmapBtn light_;
    LightBlock* block_ = nullptr;
    QPointer<CKeyboardDlg> keyboard_;

    static const platform::MessageHandler<CLightOptionDlg> kMessages[3];
};

}  // namespace zr::config
