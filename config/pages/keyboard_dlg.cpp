#include "config/pages/keyboard_dlg.hpp"

#include "config/skin/control_messages.hpp"
#include "config/skin/skin_accessible.hpp"
#include "config/skin/skin_image.hpp"
#include "config/skin/skin_window.hpp"
#include "config/window_placement.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <functional>
#include <utility>

namespace zr::config {
namespace {

constexpr QStringView kSection = u"KEYBOARD_DLG";

// A rectangle of the picture inside its shape, painted as a widget of its
// own while the picture breathes. Qt clips every paint of a shaped widget to
// the outline, span by span, and that costs more than copying the frame
// itself; within a rectangle of the shape the frame is one plain copy, and
// only the rounded edges around it go through the outline. Presses pass
// through it to the picture, which drags the window.
class PictureBand : public QWidget {
public:
    PictureBand(std::function<const QImage&()> picture, QWidget* parent)
        : QWidget(parent), picture_(std::move(picture)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const QRect area = event->rect();
        QPainter(this).drawImage(area.topLeft(), picture_(), area.translated(pos()));
    }

private:
    std::function<const QImage&()> picture_;
};

// The largest rectangle of a shape; `whole` when there is no shape.
QRect largestRectangleOf(const QRegion& shape, const QRect& whole) {
    if (shape.isEmpty()) return whole;
    QRect largest;
    for (const QRect& each : shape)
        if (static_cast<long>(each.width()) * each.height() > static_cast<long>(largest.width()) * largest.height())
            largest = each;
    return largest;
}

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
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(skin::SpokenText(documents_.string(kSection, u"STR_NAME")));
    hide();
    if (!skin::SetShapeFromMask(*this, documents_.picturePath(kSection, u"MAIN_MASK"))) skin::ShowSkinError(this);
    loadPictures();
    band_ = std::make_unique<PictureBand>([this]() -> const QImage& { return shownPicture(); }, this);
    band_->setGeometry(largestRectangleOf(mask(), rect()));
    createKeys();
    // The keys hold their pieces of the hover and unlit pictures; only the
    // background and the lit picture are still drawn whole.
    over_ = QImage();
    unlit_ = QImage();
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
        button->setFocusPolicy(Qt::ClickFocus);
        button->SetArrowGroup(this);
        button->installEventFilter(this);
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

bool CKeyboardDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (const int index = keyIndexOf(platform::handleOf(watched)); index >= 0) focusedKey_ = index;
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) return false;
    const bool backwards = key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier));
    if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) return false;
    leavePicture(!backwards);
    return true;
}

// Entered by the keyboard, the picture hands the focus to a key: the one
// focused last, else the first that can take it.
void CKeyboardDlg::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    for (int step = 0; step < skin::kKeyCount; ++step) {
        skin::CBitmapBtnEx& candidate = key((focusedKey_ + step) % skin::kKeyCount);
        if (candidate.isEnabled() && candidate.isVisible()) {
            candidate.setFocus(event->reason());
            return;
        }
    }
    leavePicture(event->reason() != Qt::BacktabFocusReason);
}

// The keys keep their place in the window's Tab chain when the picture's
// own place changes, so the way out is counted from the picture.
void CKeyboardDlg::leavePicture(bool forward) {
    for (QWidget* next = forward ? nextInFocusChain() : previousInFocusChain(); next != nullptr && next != this;
         next = forward ? next->nextInFocusChain() : next->previousInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) == 0 || !next->isVisible() || !next->isEnabled()) continue;
        if (next->window() != window()) continue;
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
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
    band_->setVisible(on);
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

// The breathing passes the same ten levels again and again: each lit frame
// is composed once and then drawn in one plain copy, as the picture at rest is.
const QImage& CKeyboardDlg::shownPicture() {
    if (level_ <= 0) return background_;
    QImage& frame = litFrames_[static_cast<std::size_t>(level_ / kAnimationStep) % litFrames_.size()];
    if (frame.isNull()) skin::ComposeLight(frame, background_, lit_, rect(), skin::OverlayAlpha(level_));
    return frame;
}

void CKeyboardDlg::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect();
    QPainter(this).drawImage(area.topLeft(), shownPicture(), area);
}

// A press on the picture between the keys drags the main window.
void CKeyboardDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    menus_.close();
    DragByBackground(*this);
}

}  // namespace zr::config
