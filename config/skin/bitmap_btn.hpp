#pragma once

#include "config/skin/button_face.hpp"
#include "config/skin/skin_documents.hpp"

#include <QAbstractButton>
#include <QBasicTimer>
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace zr::skin {

// What assistive technology is told a skinned button is.
enum class AccessRole { Automatic, PushButton, RadioButton, CheckBox, PageTab, ComboBox, StaticText, MenuItem };

// The clickable control of every skinned window: a button that shows one of
// four pictures cut from its parent's backgrounds, optionally with a text.
// It reports to its parent with command messages (lParam = its handle):
// code 0 for a click, 23 for a toggle release, 122 for each auto-repeat tick,
// high word 0xFF for the right button; and it posts every mouse move over it
// to the parent in screen coordinates. Tab reaches it and Space or Enter
// press it like the left button; a focus ring shows while the keyboard moved
// the focus there.
class CBitmapBtn : public QAbstractButton {
public:
    explicit CBitmapBtn(QWidget* parent = nullptr);
    ~CBitmapBtn() override;

    // Takes the face ("FONT") and text height ("BTN_FONT_SIZE") of section
    // "GLOBAL" when they are set.
    void ReadGlobalFont(const SkinDocuments& documents);

    // Cuts the four pictures from the sources at `rect` (a null source leaves its picture empty).
    void SetPictures(const QImage* normal, const QImage* hover, const QImage* pressed, const QImage* disabled,
                     const QRect& rect);
    void SetText(const QString& text, int margin = 0, bool marginFromLeft = true);
    const QString& GetText() const { return text_; }
    void SetTooltip(const QString& text);
    // Shapes the button by a mask picture; shows "error" and stays rectangular when it gives no shape.
    void SetShapeFromFile(const std::filesystem::path& path);

    // A check box for toggles, a push button otherwise, unless the owner says what it is.
    AccessRole accessRole() const;
    // Static text takes no keyboard focus: it is read, not operated.
    void SetAccessRole(AccessRole role);
    // A member of a radio group reads as a radio button unless its owner named
    // another role, and the arrow keys move among the group's members.
    void JoinRadioGroup(const void* group);
    // Buttons of one parent that share `group` form an arrow group: an arrow
    // key moves the focus to the nearest member in its direction (a radio
    // group, the keys of the keyboard picture). Null leaves the group.
    void SetArrowGroup(const void* group) { arrowGroup_ = group; }
    const void* arrowGroup() const { return arrowGroup_; }
    // What the button is for, when its text does not say it: a picture-only
    // control, or a field whose text is its current value. Empty: the tooltip.
    QString purpose;

    // The row a drop-down menu's arrows reached while the keyboard focus
    // stays in the field that opened it: drawn and announced as focused.
    void SetKeyboardCurrent(bool current);
    bool keyboardCurrent() const { return keyboardCurrent_; }

    bool hovered() const { return hover_ != 0; }
    // The font of the text: `faceName`, `textHeight`, `textWeight`.
    QFont textFont() const;
    ButtonFace face() const;

    // Set directly by the owning window, which repaints the button when needed.
    bool checked = false;        // shows the pressed picture (toggle and radio-group buttons)
    bool toggle = false;         // a left release flips `checked` instead of clicking
    bool pressShift = false;     // while pressed, the picture moves one pixel right and down
    bool autoRepeat = false;     // holding the left button repeats command 122
    int repeatInterval = 100;    // milliseconds
    bool hoverInverted = false;  // hover picture at rest, normal picture when hovered, pressed or checked
    int textAlign = 1;           // 0 left, 1 centred, other values right
    int textHeight = 14;
    int textWeight = 500;
    QString faceName;
    QRgb textColourAtRest = 0xFFFFFF;
    QRgb textColourHovered = 0xFFFFFF;
    QRgb textColourDisabled = 0x808080;

protected:
    // Paints the state's picture (and text); CBitmapBtnEx paints its light over it.
    virtual void DrawItem(QPainter& painter);
    const QImage& picture(ButtonPicture which) const;
    QRgb colour(TextColour which) const;
    // Copies a finished picture to the client area, one pixel shifted while pressed.
    void drawFinal(QPainter& painter, const QImage& image) const;

    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

    int hover_ = 0;

private:
    // A toggle's click: flips `checked` and tells the parent (23), for the
    // mouse and for a programmatic click alike.
    void flipToggle();
    void drawFocusRing(QPainter& painter) const;
    bool focusNeighbour(int key);
    void postMoveToParent(QPoint globalPosition, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void setHover(int hover);

    QImage normal_;
    QImage hoverPicture_;
    QImage pressed_;
    QImage disabled_;
    QString text_;
    int textMargin_ = 0;
    bool marginFromLeft_ = true;
    QBasicTimer repeatTimer_;
    struct MadeFont {
        QString face;
        int weight;
        int height;
        QFont font;
    };
    mutable std::optional<MadeFont> madeFont_;
    AccessRole accessRole_ = AccessRole::Automatic;
    const void* arrowGroup_ = nullptr;
    bool keyboardCurrent_ = false;
};

// The member of `candidates` nearest to `from` in the direction of an arrow
// key (Qt::Key_Left, _Right, _Up, _Down), by the centres of their rectangles
// in one coordinate system; null when there is none that way. A neighbour in
// the same row (or column) comes before one that is nearer but off it.
QWidget* NearestInDirection(const QWidget& from, std::span<QWidget* const> candidates, int key);

// Makes the button whose handle is `chosen` the only checked one of the
// group, repainting those whose state changes, and returns its position
// (also through `index`); -1, with nothing changed, when it is not in the group.
int SelectInGroup(std::int64_t chosen, std::span<CBitmapBtn* const> buttons, int* index = nullptr);

}  // namespace zr::skin
