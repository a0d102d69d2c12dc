#include "config/pages/keyboard_dlg.hpp"

#include "config/skin/control_messages.hpp"
#include "config/skin/skin_image.hpp"
#include "config/skin/skin_window.hpp"
#include "config/window_placement.hpp"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace zr::config {
namespace {

constexpr QStringView kSection = u"KEYBOARD_DLG";

}  // namespace

const platform::MessageHandler<CKeyboardDlg> CKeyboardDlg::kMessages[1] = {
    {msg::kCommand, &CKeyboardDlg::onCommand},
};

CKeyboardDlg::CKeyboardDlg(const skin::SkinDocuments& documents, skin::MenuSlot& menus, QWidget* parent)
    : QWidget(parent), documents_(documents), menus_(menus) {
    // The picture and its keys cover every pixel they own: nothing beneath
    // them needs painting when they change, as they do many times a second
    // in the previews.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    if (!skin::SetShapeFromMask(*this, documents_.picturePath(kSection, u"MAIN_MASK"))) skin::ShowSkinError(this);
    loadPictures();
    createKeys();
}

CKeyboardDlg::~CKeyboardDlg() = default;

void CKeyboardDlg::loadPictures() {
    skin::LoadSkinImage(documents_.picturePath(kSection, u"MAIN_NORMAL"), background_);
    skin::LoadSkinImage(documents_.picturePath(kSection, u"MAIN_OVER"), over_);
    skin::LoadSkinImage(documents_.picturePath(kSection, u"MAIN_LIGHT_0"), unlit_);
    skin::LoadSkinImage(documents_.picturePath(kSection, u"MAIN_LIGHT_100"), lit_);
    setGeometry(0, 0, background_.width(), background_.height());
}

// Each key cuts its pictures from the keyboard's: at rest from the
// background, hovered and pressed (and so checked) from the hover picture,
// and its light from the unlit and lit pictures.
void CKeyboardDlg::createKeys() {
    const skin::KeyEntries entries = skin::ReadKeyEntries(documents_.programPath(QStringLiteral("Keyboard.ini")));
    for (int index = 0; index < skin::kKeyCount; ++index) {
        const skin::ButtonEntry& entry = entries[static_cast<std::size_t>(index)];
        auto button = std::make_unique<skin::CBitmapBtnEx>(this);
        button->setAttribute(Qt::WA_OpaquePaintEvent);
        button->setGeometry(entry.rect());
        button->SetPictures(&background_, &over_, &over_, &background_, entry.rect());
        button->toggle = entry.toggle;
        button->SetTooltip(entry.tooltip);
        button->SetLightPictures(lit_, unlit_, entry.rect());
        button->show();
        keys_[static_cast<std::size_t>(index)] = std::move(button);
    }
    // The Enter key is L-shaped: only its shape answers the mouse.
    key(skin::kEnterKey).SetShapeFromFile(documents_.programPath(QString::fromLatin1(skin::kEnterKeyMask)));
}

int CKeyboardDlg::keyIndexOf(std::int64_t handle) const {
    for (int index = 0; index < skin::kKeyCount; ++index)
        if (platform::handleOf(keys_[static_cast<std::size_t>(index)].get()) == handle) return index;
    return -1;
}

bool CKeyboardDlg::event(QEvent* event) {
    return platform::dispatchMessage(*this, kMessages, event) || QWidget::event(event);
}

// Every notification of a key button is a click on that key, whatever its code.
std::int64_t CKeyboardDlg::onCommand(const platform::Message& message) {
    menus_.close();
    if (const int index = keyIndexOf(message.lParam); index >= 0)
        platform::postMessage(notifyWindow.data(), msg::kKeyClicked, index, 0);
    return 0;
}

void CKeyboardDlg::setAnimation(bool on) {
    if (on == animating_) return;
    level_ = 0;
    rising_ = true;
    animating_ = on;
    if (on)
        animationTimer_.start(kAnimationPeriodMs, this);
    else
        animationTimer_.stop();
    if (!on) litFrames_ = {};
    for (const auto& button : keys_) button->setVisible(!on);
    update();
}

void CKeyboardDlg::AnimationStep() {
    level_ += rising_ ? kAnimationStep : -kAnimationStep;
    update();
    if (level_ >= 100 || level_ <= 0) rising_ = !rising_;
}

void CKeyboardDlg::timerEvent(QTimerEvent* event) {
    if (event->timerId() == animationTimer_.timerId())
        AnimationStep();
    else
        QWidget::timerEvent(event);
}

void CKeyboardDlg::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    if (level_ <= 0) {
        painter.drawImage(area.topLeft(), background_, area);
        return;
    }
    // The breathing passes the same ten levels again and again: each lit
    // frame is composed once and then drawn in one plain copy, as the picture
    // at rest is.
    QImage& frame = litFrames_[static_cast<std::size_t>(level_ / kAnimationStep) % litFrames_.size()];
    if (frame.isNull()) skin::ComposeLight(frame, background_, lit_, rect(), skin::OverlayAlpha(level_));
    painter.drawImage(area.topLeft(), frame, area);
}

// A press on the picture between the keys drags the main window.
void CKeyboardDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    menus_.close();
    DragByBackground(*this);
}

}  // namespace zr::config
