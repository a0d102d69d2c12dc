#pragma once

#include "config/skin/bitmap_btn_ex.hpp"
#include "config/skin/bmp_menu.hpp"
#include "config/skin/key_layout.hpp"
#include "config/skin/skin_documents.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"

#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

namespace zr::msg {

// Keyboard picture -> its notify window, posted: wParam the key index 0..103, lParam 0.
inline constexpr std::uint32_t kKeyClicked = 5025;

}  // namespace zr::msg

namespace zr::config {

// The picture of the keyboard with one skinned button over each of its 104
// keys, shared by the key page and the two lighting pages of the main window.
// It knows nothing of the configuration: a click on key i is posted as
// message 5025 (wParam i) to the page that holds the picture (`notifyWindow`),
// and the pages preview lighting through the key buttons' light values and
// the breathing animation of the whole picture.
// For the keyboard the picture is one Tab stop: Tab enters it on the key
// last focused, the arrow keys move between neighbouring keys, Space or
// Enter clicks one, and Tab or Shift+Tab leaves the picture.
class CKeyboardDlg : public QWidget {
public:
    static constexpr int kAnimationPeriodMs = 150;
    static constexpr int kAnimationStep = 10;

    // Builds the picture from section "KEYBOARD_DLG" of the skin and from
    // "Keyboard.ini"; starts hidden. The documents and the menu slot must
    // outlive it.
    CKeyboardDlg(const skin::SkinDocuments& documents, skin::MenuSlot& menus, QWidget* parent = nullptr);
    ~CKeyboardDlg() override;

    // Key button `index` (0..103, the record's key index). The page that holds
    // the picture enables it and sets `checked`, `lightLevel`, `lightOnHover`,
    // `hoverInverted` and its tooltip directly, and repaints it with update().
    skin::CBitmapBtnEx& key(int index) { return *keys_[static_cast<std::size_t>(index)]; }
    const skin::CBitmapBtnEx& key(int index) const { return *keys_[static_cast<std::size_t>(index)]; }
    // The key index of a button of the picture, or -1.
    int keyIndexOf(std::int64_t handle) const;

    // The page that receives key clicks; none drops them.
    QPointer<QWidget> notifyWindow;

    // Starts or stops the breathing of the whole picture (every 150 ms the lit
    // picture's opacity steps by 10 % between 0 and 100 %); the key buttons
    // are hidden while it runs, so that the picture shows through them.
    void setAnimation(bool on);
    // One step of the breathing, as each tick of its timer runs it.
    void AnimationStep();
    bool animating() const { return animating_; }
    int level() const { return level_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void loadPictures();
    void createKeys();
    // What the picture shows now: the background at rest, else the frame of
    // the breathing's level, composed the first time that level shows.
    const QImage& shownPicture();
    std::int64_t onCommand(const platform::Message& message);
    // Focuses the next (or previous) control of the window outside the picture.
    void leavePicture(bool forward);

    const skin::SkinDocuments& documents_;
    skin::MenuSlot& menus_;
    QImage background_;
    QImage over_;
    QImage unlit_;
    QImage lit_;
    // The frames of the breathing by level / kAnimationStep, kept while it runs.
    std::array<QImage, 100 / kAnimationStep + 1> litFrames_;
    // The largest rectangle of the shape, painted by a widget of its own while the picture breathes.
    std::unique_ptr<QWidget> band_;
    std::array<std::unique_ptr<skin::CBitmapBtnEx>, skin::kKeyCount> keys_;
    int focusedKey_ = 0;
    bool animating_ = false;
    int level_ = 0;
    bool rising_ = true;
    QBasicTimer animationTimer_;

    static const platform::MessageHandler<CKeyboardDlg> kMessages[1];
};

}  // namespace zr::config
