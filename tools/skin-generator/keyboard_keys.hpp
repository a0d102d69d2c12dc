#pragma once

#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

// The 104 keys of the keyboard picture in key-index order: where each cap
// lies in the picture, what is printed on it and what its entry in
// "Keyboard.ini" is called.
namespace zr::skingen::winskin {

// Marks drawn instead of (or beside) a printed text.
enum class KeyGlyph { None, Backspace, Enter, ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Super, Menu };

struct KeyCap {
    int index = 0;
    QString name;     // label and tooltip in "Keyboard.ini"; never holds a comma
    QString legend;   // main print; "\n" splits a word legend into two lines
    QString shifted;  // the shifted symbol printed above the main one
    KeyGlyph glyph = KeyGlyph::None;
    int gKey = 0;  // 1..17 for the keypad keys that double as G-keys
    QRect rect;    // the cap's bounding rectangle in picture pixels
};

inline constexpr int kKeyCount = 104;
inline constexpr int kEnterIndex = 70;

// The keyboard picture's size.
QSize keyboardPictureSize();

// All keys, index 0..103 in order.
const std::vector<KeyCap>& keyboardKeys();

// The outline of a key's cap in picture pixels: its rectangle with rounded
// corners, except the Enter key, which is an L of two joined rectangles.
QPainterPath keyCapOutline(const KeyCap& key);
// The cap's top face inside its outline, of the same shape.
QPainterPath keyCapFace(const KeyCap& key);
// Where the key's print goes: its top face, or for the Enter key the face of
// its upper part.
QRectF keyPrintArea(const KeyCap& key);

// The free space above the keypad, next to the function row, where the
// status lamps and the maker's mark sit.
QRect keyboardBadgeArea();

}  // namespace zr::skingen::winskin
