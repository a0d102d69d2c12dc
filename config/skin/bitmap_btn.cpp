/*
 * Implements the skinned button: four cut pictures chosen by state, optional text painted over a
 * copy of the chosen picture, and a ring for keyboard focus. Clicks, toggles, right presses and
 * auto-repeat ticks each reach the parent widget as a command message carrying the button's
 * handle. Mouse moves are forwarded to the parent as posted messages. Arrow keys move focus within
 * a radio group through NearestInDirection, and SelectInGroup checks one member of a group while
 * unchecking the rest.
 */
#include "config/skin/bitmap_btn.hpp"

#include "config/skin/control_messages.hpp"
#include "config/skin/mask_region.hpp"
#include "config/skin/skin_fonts.hpp"
#include "config/skin/skin_accessible.hpp"
#include "config/skin/skin_image.hpp"
#include "config/skin/skin_window.hpp"
#include "platform/qt/message_event.hpp"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

namespace zr::skin {
namespace {

// Builds the flag word sent with a forwarded mouse move from the held mouse buttons and from Shift
// and Control.
std::int64_t keyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    std::int64_t flags = 0;
    if (buttons & Qt::LeftButton) flags |= msg::kLeftButtonFlag;
    if (buttons & Qt::RightButton) flags |= msg::kRightButtonFlag;
    if (buttons & Qt::MiddleButton) flags |= msg::kMiddleButtonFlag;
    if (modifiers & Qt::ShiftModifier) flags |= msg::kShiftFlag;
    if (modifiers & Qt::ControlModifier) flags |= msg::kControlFlag;
    return flags;
}

// Both Return and keypad Enter count, with no modifier other than the keypad flag.
bool isEnterKey(const QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// 0 aligns left, 1 centres, and any other value aligns right.
Qt::Alignment horizontal(int textAlign) {
    if (textAlign == 0) return Qt::AlignLeft;
    if (textAlign == 1) return Qt::AlignHCenter;
    return Qt::AlignRight;
}

}  // namespace

CBitmapBtn::CBitmapBtn(QWidget* parent) : QAbstractButton(parent) {
    // Mouse tracking delivers moves even when no button is held, so hover can be seen; StrongFocus
    // lets both Tab and clicks give the button focus.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    InstallSkinAccessibility();
    // A toggle button flips, and flipping sends its own message; any other button sends a click
    // command synchronously to its parent.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (toggle)
            flipToggle();
        else
            platform::sendMessage(parentWidget(), msg::kCommand, msg::kButtonClicked, platform::handleOf(this));
    });
}

AccessRole CBitmapBtn::accessRole() const {
    // An explicit role wins; otherwise a toggle reads as a check box and any other button as a
    // push button.
    if (accessRole_ != AccessRole::Automatic) return accessRole_;
    return toggle ? AccessRole::CheckBox : AccessRole::PushButton;
}

void CBitmapBtn::SetAccessRole(AccessRole role) {
    accessRole_ = role;
    // Static text keeps only click focus, so Tab passes over it.
    setFocusPolicy(role == AccessRole::StaticText ? Qt::ClickFocus : Qt::StrongFocus);
}

void CBitmapBtn::JoinRadioGroup(const void* group) {
    // Joining a group sets the radio role only when no role was set, so an explicit role stays.
    if (accessRole_ == AccessRole::Automatic) accessRole_ = AccessRole::RadioButton;
    arrowGroup_ = group;
}

// Returns true whenever the button belongs to a group, even when no neighbour lies that way, so
// the arrow is consumed and does not go on to the window. Only enabled, visible direct siblings in
// the same group are candidates.
bool CBitmapBtn::focusNeighbour(int key) {
    if (arrowGroup_ == nullptr || parentWidget() == nullptr) return false;
    std::vector<QWidget*> members;
    for (CBitmapBtn* sibling : parentWidget()->findChildren<CBitmapBtn*>(Qt::FindDirectChildrenOnly))
        if (sibling != this && sibling->arrowGroup_ == arrowGroup_ && sibling->isEnabled() && sibling->isVisible())
            members.push_back(sibling);
    QWidget* next = NearestInDirection(*this, members, key);
    if (next != nullptr) next->setFocus(Qt::OtherFocusReason);
    return true;
}

// Candidates level with or behind the origin in the arrow's direction are skipped. The rest are
// ranked first by whether they share the origin's row or column, then by along squared plus four
// times across squared; on a tie the earlier candidate stays. Example: going Right, A at offset
// (100,0) in line scores (0,10000), while B at (50,30) out of line scores (1,6100); A wins.
QWidget* NearestInDirection(const QWidget& from, std::span<QWidget* const> candidates, int key) {
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const int sign = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
    const QRect origin = from.geometry();
    QWidget* best = nullptr;
    std::pair<int, long long> bestScore{};
    for (QWidget* candidate : candidates) {
        const QRect there = candidate->geometry();
        const QPoint delta = there.center() - origin.center();
        const int along = sign * (horizontal ? delta.x() : delta.y());
        if (along <= 0) continue;
        const int across = horizontal ? delta.y() : delta.x();
        // Overlapping rows (or columns) are the same line of controls.
        const bool inLine = horizontal ? there.top() <= origin.bottom() && there.bottom() >= origin.top()
                                       : there.left() <= origin.right() && there.right() >= origin.left();
        const std::pair<int, long long> score{inLine ? 0 : 1,
                                              static_cast<long long>(along) * along + 4LL * across * across};
        if (best == nullptr || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

void CBitmapBtn::flipToggle() {
    // The change is sent synchronously, so the parent already reads the new checked value.
    checked = !checked;
    update();
    platform::sendMessage(parentWidget(), msg::kCommand, msg::kToggleReleased, platform::handleOf(this));
}

CBitmapBtn::~CBitmapBtn() = default;

void CBitmapBtn::ReadGlobalFont(const SkinDocuments& documents) {
    // Each setting stays as it was when the skin leaves it empty; a size that is not decimal also
    // leaves textHeight unchanged.
    const QString face = documents.string(u"GLOBAL", u"FONT");
    if (!face.isEmpty()) faceName = face;
    const QString size = documents.string(u"GLOBAL", u"BTN_FONT_SIZE");
    if (const auto height = ReadDecimal(size); !size.isEmpty() && height) textHeight = *height;
}

void CBitmapBtn::SetPictures(const QImage* normal, const QImage* hover, const QImage* pressed,
                             const QImage* disabled, const QRect& rect) {
    // Slots cut from the same source share one copy of the piece.
    const QImage* sources[] = {normal, hover, pressed, disabled};
    QImage* targets[] = {&normal_, &hoverPicture_, &pressed_, &disabled_};
    for (std::size_t slot = 0; slot < std::size(sources); ++slot) {
        // A null source leaves the picture already in that slot.
        if (sources[slot] == nullptr) continue;
        // Looks for the same source pointer among the earlier slots; a match copies that slot's
        // cut instead of cutting again. Example: when normal and hover point to one image, slot 1
        // copies slot 0.
        const auto earlier = std::find(std::begin(sources), std::begin(sources) + slot, sources[slot]);
        const auto from = static_cast<std::size_t>(earlier - std::begin(sources));
        if (from < slot)
            *targets[slot] = *targets[from];
        else
            CutImage(*targets[slot], *sources[slot], rect);
    }
}

void CBitmapBtn::SetText(const QString& text, int margin, bool marginFromLeft) {
    // Setting the same text and margin again returns here, even when marginFromLeft differs.
    if (text == text_ && margin == textMargin_) return;
    text_ = text;
    textMargin_ = margin;
    marginFromLeft_ = marginFromLeft;
    // A caption that marks a letter with "&" is pressed with Alt and that letter.
    setShortcut(QKeySequence::mnemonic(text));
    update();
}

void CBitmapBtn::SetTooltip(const QString& text) {
    // Touches the tooltip only when the text changes.
    if (text != toolTip()) setToolTip(text);
}

void CBitmapBtn::SetShapeFromFile(const std::filesystem::path& path) {
    // A mask that cannot be applied shows a skin error for this button.
    if (!SetShapeFromMask(*this, path)) ShowSkinError(this);
}

ButtonFace CBitmapBtn::face() const {
    // The face follows toggle and checked state, hover, press and enabled through ChooseFace.
    return ChooseFace({.toggle = toggle,
                       .checked = checked,
                       .hoverInverted = hoverInverted,
                       .hover = hover_ != 0,
                       .pressed = isDown(),
                       .disabled = !isEnabled()});
}

const QImage& CBitmapBtn::picture(ButtonPicture which) const {
    switch (which) {
        case ButtonPicture::Hover: return hoverPicture_;
        case ButtonPicture::Pressed: return pressed_;
        case ButtonPicture::Disabled: return disabled_;
        case ButtonPicture::Normal: break;
    }
    // Any value other than hover, pressed or disabled falls through to the normal picture.
    return normal_;
}

QRgb CBitmapBtn::colour(TextColour which) const {
    switch (which) {
        case TextColour::Hovered: return textColourHovered;
        case TextColour::Disabled: return textColourDisabled;
        case TextColour::AtRest: break;
    }
    return textColourAtRest;
}

void CBitmapBtn::drawFinal(QPainter& painter, const QImage& image) const {
    if (image.isNull()) return;
    // A null picture draws nothing; with pressShift, a held button draws one pixel down and right
    // so that it looks pushed.
    painter.drawImage(pressShift && isDown() ? QPoint(1, 1) : QPoint(0, 0), image);
}

// Finding the size that gives the text height measures the face several
// times: once per face, weight and height, not at every paint.
QFont CBitmapBtn::textFont() const {
    // Remade only when the face, weight or height differs from the cached font's; otherwise the
    // cached font is returned.
    if (!madeFont_ || madeFont_->face != faceName || madeFont_->weight != textWeight || madeFont_->height != textHeight)
        madeFont_ = MadeFont{faceName, textWeight, textHeight, CreateTextFont(faceName, textWeight, textHeight)};
    return madeFont_->font;
}

// Without text the picture is drawn directly. With text it is first copied onto a black canvas the
// size of the button and the text is painted on top, so pressShift then moves picture and text
// together.
void CBitmapBtn::DrawItem(QPainter& painter) {
    const ButtonFace chosen = face();
    const QImage& shown = picture(chosen.picture);
    if (text_.isEmpty()) {
        drawFinal(painter, shown);
        return;
    }
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter on(&canvas);
    if (!shown.isNull()) on.drawImage(0, 0, shown);

    const QFont font = textFont();
    on.setFont(font);
    on.setPen(QColor::fromRgb(colour(chosen.colour)));
    // The margin trims the left or right edge of the text area; a width below zero is clamped to 0
    // for eliding.
    QRect area = rect();
    if (marginFromLeft_)
        area.setLeft(area.left() + textMargin_);
    else
        area.setRight(area.right() - textMargin_);
    // Button labels follow the platform's prefix rule: "&&" shows one "&",
    // which is why key names double it.
    const QString line =
        QFontMetrics(font).elidedText(text_, Qt::ElideRight, std::max(0, area.width()), Qt::TextShowMnemonic);
    // Horizontal alignment comes from textAlign; the text is always vertically centred on a single
    // line.
    on.drawText(area,
                static_cast<int>((horizontal(textAlign) | Qt::AlignVCenter).toInt()) | Qt::TextSingleLine |
                    Qt::TextShowMnemonic,
                line);
    on.end();
    drawFinal(painter, canvas);
}

// A window that is not on the screen yet has nothing to tell assistive
// technology: they read its state when it shows. Telling them would connect
// to the accessibility bus first, a blocking round trip that would keep the
// window from showing.
void CBitmapBtn::changeEvent(QEvent* event) {
    // For an enabled change while the window is hidden, only the repaint is kept and the base
    // handler is skipped; a button that is down still goes through the base handler.
    if (event->type() == QEvent::EnabledChange && !window()->isVisible() && !isDown()) {
        update();
        return;
    }
    QAbstractButton::changeEvent(event);
}

void CBitmapBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The ring is drawn after the face and text, so it lies on top of them.
    DrawItem(painter);
    // Only a focus the keyboard moved is shown, so the mouse sees the skin as it always was.
    if ((hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) || keyboardCurrent_)
        drawFocusRing(painter);
}

// Marks this button as the keyboard's current one, drawn with the ring without holding focus;
// becoming current also sends a focus event to assistive technology.
void CBitmapBtn::SetKeyboardCurrent(bool current) {
    if (keyboardCurrent_ == current) return;
    keyboardCurrent_ = current;
    update();
    if (!current) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

// A dark ring inside a light one: whatever the skin's colour under it, one
// of the two stands out from it by far more than 3:1.
void CBitmapBtn::drawFocusRing(QPainter& painter) const {
    // The outer ring sits on the border pixels and the inner one a pixel inside it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void CBitmapBtn::setHover(int hover) {
    // Repaints only when the hover state actually changes.
    if (hover_ == hover) return;
    hover_ = hover;
    update();
}

void CBitmapBtn::postMoveToParent(QPoint globalPosition, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    // The position is global and packed into lParam together with the key flags.
    platform::postMessage(parentWidget(), msg::kMouseMove, keyFlags(buttons, modifiers), msg::packPoint(globalPosition));
}

void CBitmapBtn::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    const bool leftHeld = (event->buttons() & Qt::LeftButton) != 0;
    // A drag that started elsewhere does not light the button.
    if (!(leftHeld && hover_ == 0)) {
        const bool inside = rect().contains(event->position().toPoint());
        // Hover lights only while some window of the application is active and the button has a
        // parent; leaving the rectangle always turns it off.
        if (inside && hover_ == 0 && QApplication::activeWindow() != nullptr && parentWidget() != nullptr)
            setHover(1);
        else if (!inside)
            setHover(0);
    }
    postMoveToParent(event->globalPosition().toPoint(), event->buttons(), event->modifiers());
    // The parent hears of the move through the message only.
    event->accept();
}

// The move that takes the mouse off the button also reaches the parent, as
// the last one seen while the button held the mouse.
void CBitmapBtn::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHover(0);
    postMoveToParent(QCursor::pos(), QApplication::mouseButtons(), QApplication::keyboardModifiers());
}

void CBitmapBtn::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    // Losing focus also drops the hover light.
    setHover(0);
}

void CBitmapBtn::mousePressEvent(QMouseEvent* event) {
    QWidget* owner = parentWidget();
    // A right press goes to the parent as a synchronous command and never presses the button;
    // presses of other non-left buttons are swallowed.
    if (event->button() == Qt::RightButton) {
        platform::sendMessage(owner, msg::kCommand, msg::kRightButton, platform::handleOf(this));
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // When the owner's window is not active, the owner takes focus first.
    if (owner != nullptr && !owner->isActiveWindow()) owner->setFocus(Qt::MouseFocusReason);
    // Auto-repeat starts ticking from the press, with the interval clamped to at least one
    // millisecond.
    if (autoRepeat) repeatTimer_.start(std::max(1, repeatInterval), Qt::PreciseTimer, this);
    QAbstractButton::mousePressEvent(event);
}

void CBitmapBtn::mouseReleaseEvent(QMouseEvent* event) {
    // Non-left releases are swallowed so they cannot end a left press.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The repeat stops on every left release, toggle or not.
    repeatTimer_.stop();
    if (!toggle) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    // A toggle skips QAbstractButton's release, so clicked is not emitted and flipToggle runs
    // once, here, not a second time from the clicked connection.
    setDown(false);
    event->accept();
    flipToggle();
}

// Space is the platform's own press (down on press, click on release);
// Enter clicks at once. Other keys go on to the window (Tab, Escape, arrows).
void CBitmapBtn::keyPressEvent(QKeyEvent* event) {
    // Static text ignores keys so they reach its parent.
    if (accessRole() == AccessRole::StaticText) {
        event->ignore();
        return;
    }
    const int key = event->key();
    // A drop-down field opens its menu as a combo box does; Up and Down then move into it.
    const bool altDown = key == Qt::Key_Down && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
    if (accessRole() == AccessRole::ComboBox && (altDown || (key == Qt::Key_F4 && event->modifiers() == Qt::NoModifier))) {
        // Auto-repeated keys do not click again; only the first press clicks.
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // An arrow is consumed only when focusNeighbour finds the button in a group; otherwise it goes
    // on to the base handler.
    if (arrow && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && focusNeighbour(key)) {
        event->accept();
        return;
    }
    if (isEnterKey(*event)) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CBitmapBtn::keyReleaseEvent(QKeyEvent* event) {
    // Static text passes releases on as well, matching its presses.
    if (accessRole() == AccessRole::StaticText) {
        event->ignore();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void CBitmapBtn::timerEvent(QTimerEvent* event) {
    if (event->timerId() != repeatTimer_.timerId()) {
        QAbstractButton::timerEvent(event);
        return;
    }
    // Each repeat tick is posted to the parent, not sent, so ticks queue behind other events.
    platform::postMessage(parentWidget(), msg::kCommand, msg::kRepeatTick, platform::handleOf(this));
}

// Finds the button whose handle equals chosen; when none matches it returns -1 and changes no
// check and no index. Otherwise every non-null button joins a group keyed by the first non-null
// one, only the found button is checked, and its position, counting null slots, is returned and
// stored in index when given. Example: with {null, A, B} and B's handle, it returns 2, unchecks A
// and checks B.
int SelectInGroup(std::int64_t chosen, std::span<CBitmapBtn* const> buttons, int* index) {
    const auto found = std::find_if(buttons.begin(), buttons.end(), [&](const CBitmapBtn* button) {
        return button != nullptr && platform::handleOf(button) == chosen;
    });
    if (found == buttons.end()) return -1;
    const int position = static_cast<int>(found - buttons.begin());
    // first cannot be end here, since found is itself a non-null member.
    const auto first = std::find_if(buttons.begin(), buttons.end(), [](const CBitmapBtn* b) { return b != nullptr; });
    for (CBitmapBtn* button : buttons) {
        if (button == nullptr) continue;
        // The group is known by its first member, the same at every selection.
        button->JoinRadioGroup(*first);
        const bool want = button == *found;
        // Only buttons whose checked state changes are repainted.
        if (button->checked != want) {
            button->checked = want;
            button->update();
        }
    }
    if (index != nullptr) *index = position;
    return position;
}

}  // namespace zr::skin
