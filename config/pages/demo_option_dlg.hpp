#pragma once

#include "config/pages/keyboard_dlg.hpp"
#include "config/skin/bitmap_btn.hpp"
#include "config/skin/bmp_menu.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "core/config_record.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

namespace zr::config {

// The lighting effects page: one of the keyboard's five built-in effects and,
// for the first three, its brightness, with a preview of the effect on the
// keyboard picture. It edits `effectMode` and `effectLevel` of the block the
// main window hands it.
class CDemoOptionDlg : public QWidget {
public:
    static constexpr int kEffectCount = 5;
    static constexpr int kLevelledEffects = 3;  // effects 0..2 have a brightness
    static constexpr int kBreathing = 3;
    static constexpr int kChase = 4;
    static constexpr int kChasePeriodMs = 94;

    // The documents and the menu slot must outlive the page.
    CDemoOptionDlg(const skin::SkinDocuments& documents, skin::MenuSlot& menus, QWidget* parent = nullptr);
    ~CDemoOptionDlg() override;

    // The active lighting block of the working copy; refreshes the page when
    // it is another block than before or when `force` is set.
    void SetLightBlock(LightBlock* block, bool force);
    // Takes the keyboard picture and plays the preview on it; with none,
    // stops the previews and clears the per-key effect flags it set.
    void setKeyboard(CKeyboardDlg* keyboard);
    // Shows the effect and its level on the buttons and restarts the preview.
    void Refresh();
    // One step of the chase preview (effect 4), as each tick of its timer runs it.
    void ChaseStep();

    // The 104 key indices in the order the chase lights them: a serpentine
    // over the keyboard's six rows.
    static const std::array<int, kKeyCount>& ChaseOrder();

    int chasePosition() const { return chase_; }
    bool chaseRunning() const { return chaseTimer_.isActive(); }
    LightBlock* lightBlock() const { return block_; }
    CKeyboardDlg* keyboard() const { return keyboard_; }
    skin::CBitmapBtn& modeButton() { return mode_; }
    skin::CBitmapBtn& lightButton() { return light_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void stopPreviews();
    void setChaseKey(int position, bool checked);
    std::int64_t onCommand(const platform::Message& message);
    std::int64_t onMenuChoice(const platform::Message& message);

    const skin::SkinDocuments& documents_;
    skin::MenuSlot& menus_;
    skin::WindowSkin skin_;
    skin::CBitmapBtn modeLabel_;
    skin::CBitmapBtn lightLabel_;
    skin::CBitmapBtn mode_;
    skin::CBitmapBtn light_;
    LightBlock* block_ = nullptr;
    QPointer<CKeyboardDlg> keyboard_;
    int chase_ = 0;
    QBasicTimer chaseTimer_;

    static const platform::MessageHandler<CDemoOptionDlg> kMessages[2];
};

}  // namespace zr::config
