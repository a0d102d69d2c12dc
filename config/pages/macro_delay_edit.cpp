/*
 * Shows a delay in milliseconds on a skinned popup and steps it with the arrow buttons or the Up
 * and Down keys. The value moves between 0 and kLongest in kStep steps through Raised and Lowered.
 * The owner calls SetValue and then ShowAt, which sets active_. The popup stays up until Enter, a
 * lost activation or its own hiding calls finish, which posts kPopupDone to the owner once. Escape
 * goes through drop, which clears active_ first, so nothing is posted.
 */
#include "config/pages/macro_delay_edit.hpp"

#include "config/pages/rename.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"

#include <QKeyEvent>
#include <QPainter>

namespace zr::config {
namespace {

constexpr QStringView kSection = u"MACRO_DELAY_EDIT";
// The largest count of 10 ms units a delay may hold; Raised caps at it.
constexpr int kLongestUnits = 65535;

}  // namespace

const platform::MessageHandler<CMacroDelayEdit> CMacroDelayEdit::kMessages[1] = {
    {msg::kCommand, &CMacroDelayEdit::onCommand},
};

CMacroDelayEdit::CMacroDelayEdit(const skin::SkinDocuments& documents, QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {
    setObjectName(QStringLiteral("MACRO_DELAY_EDIT"));
    skin_ = skin::SkinWindow(*this, documents, kSection, skin::Shape::None);
    // The popup keeps its rectangle when the skin has no shape for it.
    skin::SetShapeFromMask(*this, documents.picturePath(kSection, u"MAIN_MASK"));
    const skin::ImageSet images = skin_.buttonImages();
    skin::CreateSkinButton(edit_, documents, kSection, u"BUTTON_EDIT", images, this);
    skin::CreateSkinButton(up_, documents, kSection, u"BUTTON_UP", images, this);
    skin::CreateSkinButton(down_, documents, kSection, u"BUTTON_DOWN", images, this);
    for (skin::CBitmapBtn* arrow : {&up_, &down_}) {
        arrow->autoRepeat = true;
        arrow->repeatInterval = 100;
    }
    // The popup starts empty and hidden; only ShowAt brings it up.
    SetValue(0);
    hide();
}

// Cleared so that a hideEvent during destruction reaches finish with nothing to post.
CMacroDelayEdit::~CMacroDelayEdit() { active_ = false; }

// Example: 655340 gives 655350, since 655350 / 10 is 65535; from 655350 the sum 655360 / 10
// exceeds the limit, so the value stays at 655350.
int CMacroDelayEdit::Raised(int value) { return (value + kStep) / kStep > kLongestUnits ? kLongest : value + kStep; }

// From 11 ms and up one step is taken off, so 15 gives 5; anything up to 10 gives 0 rather than
// going negative.
int CMacroDelayEdit::Lowered(int value) { return value >= kStep + 1 ? value - kStep : 0; }

void CMacroDelayEdit::SetValue(int milliseconds) {
    value_ = milliseconds;
    edit_.SetText(QString::number(value_));
}

void CMacroDelayEdit::ShowAt(QPoint screenPosition) {
    move(screenPosition);
    show();
    raise();
    activateWindow();
    setFocus(Qt::PopupFocusReason);
    active_ = true;
}

bool CMacroDelayEdit::event(QEvent* event) {
    if (platform::dispatchMessage(*this, kMessages, event)) return true;
    // Losing activation counts as accepting the value, like Enter.
    if (event->type() == QEvent::WindowDeactivate) finish();
    return QWidget::event(event);
}

std::int64_t CMacroDelayEdit::onCommand(const platform::Message& message) {
    // A held arrow sends repeat ticks as well as the first click, and each one moves the value one
    // step.
    if (message.wParam != msg::kButtonClicked && message.wParam != msg::kRepeatTick) return 0;
    if (message.lParam == platform::handleOf(&up_))
        SetValue(Raised(value_));
    else if (message.lParam == platform::handleOf(&down_))
        SetValue(Lowered(value_));
    return 0;
}

void CMacroDelayEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, skin_.normal);
}

// A popup loses its activation by being closed: a click elsewhere closes it.
void CMacroDelayEdit::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    finish();
}

void CMacroDelayEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up: SetValue(Raised(value_)); break;
        case Qt::Key_Down: SetValue(Lowered(value_)); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: finish(); break;
        case Qt::Key_Escape: drop(); break;
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

// Escape leaves the delay as it was: the popup goes without telling its owner.
void CMacroDelayEdit::drop() {
    active_ = false;
    hide();
}

// active_ is cleared before hide, because hide calls hideEvent and that calls finish again; the
// guard also stops a later WindowDeactivate from posting a second kPopupDone.
void CMacroDelayEdit::finish() {
    if (!active_) return;
    active_ = false;
    hide();
    platform::postMessage(owner_, msg::kPopupDone, platform::handleOf(this), 0);
}

}  // namespace zr::config
