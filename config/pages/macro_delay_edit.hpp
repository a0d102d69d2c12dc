#pragma once

#include "config/skin/bitmap_btn.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"

#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace zr::config {

// The small spin popup in which the macro editor changes a delay: the value
// in milliseconds and an up and a down arrow that repeat while held. When
// it loses activation or takes Enter it hides and tells its owner (1283:
// the popup, 0), which then reads the value; Escape hides it untold.
class CMacroDelayEdit : public QWidget {
public:
    static constexpr int kLongest = 655350;
    static constexpr int kStep = 10;

    CMacroDelayEdit(const skin::SkinDocuments& documents, QWidget* owner);
    ~CMacroDelayEdit() override;

    // The value one step up, or the longest delay when that would not fit in
    // 16 bits of 10 ms; one step down, or 0 from 10 ms and below.
    static int Raised(int value);
    static int Lowered(int value);

    int value() const { return value_; }
    void SetValue(int milliseconds);
    // Shows the popup at a screen position, active, with the keyboard focus.
    void ShowAt(QPoint screenPosition);
    bool active() const { return active_; }

    skin::CBitmapBtn& editButton() { return edit_; }
    skin::CBitmapBtn& upButton() { return up_; }
    skin::CBitmapBtn& downButton() { return down_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::int64_t onCommand(const platform::Message& message);
    void finish();
    void drop();

    QPointer<QWidget> owner_;
    skin::WindowSkin skin_;
    skin::CBitmapBtn edit_;
    skin::CBitmapBtn up_;
    skin::CBitmapBtn down_;
    int value_ = 0;
    bool active_ = false;

    static const platform::MessageHandler<CMacroDelayEdit> kMessages[1];
};

}  // namespace zr::config
