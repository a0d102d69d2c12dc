/*
 * Lays out the 104 caps of the keyboard picture on a grid and derives all their pixel geometry
 * from it. Each key's place is given in quarters of a key width plus a row number, and capRect
 * turns that into pixels. keyboardKeys builds the list once from kKeyPlaces, widening the Enter
 * key to its L and tagging the keypad keys in kGKeyIndex with G numbers. The outline, face and
 * print-area functions read a cap's rect and index and treat kEnterIndex as the one L-shaped case.
 */
#include "tools/skin-generator/keyboard_keys.hpp"

#include "tools/skin-generator/keycap_drawing.hpp"

#include <array>

namespace zr::skingen::winskin {
namespace {

// Positions are counted in quarters of a key width; a row is one key high.
constexpr int kQuarter = 8;
// At 8 pixels per quarter a standard key is 32 pixels wide against a 30-pixel row pitch, so caps
// are slightly wider than high.
constexpr int kRowPitch = 30;
constexpr int kOriginX = 18;
constexpr int kTopMargin = 12;
// rowTop adds this gap once, between the function row and row 1, so every row from 1 on is shifted
// by it.
constexpr int kFunctionRowGap = 8;
constexpr int kBottomMargin = 12;
constexpr int kQuartersAcross = 92;  // main block, navigation block and keypad with their gaps
constexpr int kCapGap = 3;           // plate visible between two caps
constexpr int kRows = 6;

// One entry of the key table. width and rows default to a one-key cap, so only larger keys spell
// them out, such as Tab's trailing 6 or Num Plus's 4, 2.
struct KeyPlace {
    const char* name;
    const char* legend;
    const char* shifted;
    KeyGlyph glyph;
    int x;    // quarters from the left edge of the key field
    int row;  // 0 = function row
    int width = 4;
    int rows = 1;
};

// Index order; the Enter key's rectangle is the lower, wider part of its L
// (the upper part is added below).
constexpr std::array<KeyPlace, kKeyCount> kKeyPlaces{{
    {"Escape", "Esc", "", KeyGlyph::None, 0, 0},
    {"F1", "F1", "", KeyGlyph::None, 8, 0},
    {"F2", "F2", "", KeyGlyph::None, 12, 0},
    {"F3", "F3", "", KeyGlyph::None, 16, 0},
    {"F4", "F4", "", KeyGlyph::None, 20, 0},
    {"F5", "F5", "", KeyGlyph::None, 26, 0},
    {"F6", "F6", "", KeyGlyph::None, 30, 0},
    {"F7", "F7", "", KeyGlyph::None, 34, 0},
    {"F8", "F8", "", KeyGlyph::None, 38, 0},
    {"F9", "F9", "", KeyGlyph::None, 44, 0},
    {"F10", "F10", "", KeyGlyph::None, 48, 0},
    {"F11", "F11", "", KeyGlyph::None, 52, 0},
    {"F12", "F12", "", KeyGlyph::None, 56, 0},
    {"Print Screen", "PrtSc", "", KeyGlyph::None, 62, 0},
    {"Scroll Lock", "ScrLk", "", KeyGlyph::None, 66, 0},
    {"Pause", "Pause", "", KeyGlyph::None, 70, 0},
    {"Grave Accent", "`", "~", KeyGlyph::None, 0, 1},
    {"1", "1", "!", KeyGlyph::None, 4, 1},
    {"2", "2", "@", KeyGlyph::None, 8, 1},
    {"3", "3", "#", KeyGlyph::None, 12, 1},
    {"4", "4", "$", KeyGlyph::None, 16, 1},
    {"5", "5", "%", KeyGlyph::None, 20, 1},
    {"6", "6", "^", KeyGlyph::None, 24, 1},
    {"7", "7", "&", KeyGlyph::None, 28, 1},
    {"8", "8", "*", KeyGlyph::None, 32, 1},
    {"9", "9", "(", KeyGlyph::None, 36, 1},
    {"0", "0", ")", KeyGlyph::None, 40, 1},
    {"Minus", "-", "_", KeyGlyph::None, 44, 1},
    {"Equals", "=", "+", KeyGlyph::None, 48, 1},
    {"Backslash", "\\", "|", KeyGlyph::None, 52, 1},
    {"Backspace", "", "", KeyGlyph::Backspace, 56, 1},
    {"Insert", "Ins", "", KeyGlyph::None, 62, 1},
    {"Home", "Home", "", KeyGlyph::None, 66, 1},
    {"Page Up", "PgUp", "", KeyGlyph::None, 70, 1},
    {"Num Lock", "NumLk", "", KeyGlyph::None, 76, 1},
    {"Num Divide", "/", "", KeyGlyph::None, 80, 1},
    {"Num Multiply", "*", "", KeyGlyph::None, 84, 1},
    {"Num Minus", "-", "", KeyGlyph::None, 88, 1},
    {"Tab", "Tab", "", KeyGlyph::None, 0, 2, 6},
    {"Q", "Q", "", KeyGlyph::None, 6, 2},
    {"W", "W", "", KeyGlyph::None, 10, 2},
    {"E", "E", "", KeyGlyph::None, 14, 2},
    {"R", "R", "", KeyGlyph::None, 18, 2},
    {"T", "T", "", KeyGlyph::None, 22, 2},
    {"Y", "Y", "", KeyGlyph::None, 26, 2},
    {"U", "U", "", KeyGlyph::None, 30, 2},
    {"I", "I", "", KeyGlyph::None, 34, 2},
    {"O", "O", "", KeyGlyph::None, 38, 2},
    {"P", "P", "", KeyGlyph::None, 42, 2},
    {"Left Bracket", "[", "{", KeyGlyph::None, 46, 2},
    {"Right Bracket", "]", "}", KeyGlyph::None, 50, 2},
    {"Delete", "Del", "", KeyGlyph::None, 62, 2},
    {"End", "End", "", KeyGlyph::None, 66, 2},
    {"Page Down", "PgDn", "", KeyGlyph::None, 70, 2},
    {"Num 7", "7", "", KeyGlyph::None, 76, 2},
    {"Num 8", "8", "", KeyGlyph::None, 80, 2},
    {"Num 9", "9", "", KeyGlyph::None, 84, 2},
    {"Num Plus", "+", "", KeyGlyph::None, 88, 2, 4, 2},
    {"Caps Lock", "Caps", "", KeyGlyph::None, 0, 3, 7},
    {"A", "A", "", KeyGlyph::None, 7, 3},
    {"S", "S", "", KeyGlyph::None, 11, 3},
    {"D", "D", "", KeyGlyph::None, 15, 3},
    {"F", "F", "", KeyGlyph::None, 19, 3},
    {"G", "G", "", KeyGlyph::None, 23, 3},
    {"H", "H", "", KeyGlyph::None, 27, 3},
    {"J", "J", "", KeyGlyph::None, 31, 3},
    {"K", "K", "", KeyGlyph::None, 35, 3},
    {"L", "L", "", KeyGlyph::None, 39, 3},
    {"Semicolon", ";", ":", KeyGlyph::None, 43, 3},
    {"Apostrophe", "'", "\"", KeyGlyph::None, 47, 3},
    {"Enter", "Enter", "", KeyGlyph::Enter, 51, 3, 9},
    {"Num 4", "4", "", KeyGlyph::None, 76, 3},
    {"Num 5", "5", "", KeyGlyph::None, 80, 3},
    {"Num 6", "6", "", KeyGlyph::None, 84, 3},
    {"Left Shift", "Shift", "", KeyGlyph::None, 0, 4, 9},
    {"Z", "Z", "", KeyGlyph::None, 9, 4},
    {"X", "X", "", KeyGlyph::None, 13, 4},
    {"C", "C", "", KeyGlyph::None, 17, 4},
    {"V", "V", "", KeyGlyph::None, 21, 4},
    {"B", "B", "", KeyGlyph::None, 25, 4},
    {"N", "N", "", KeyGlyph::None, 29, 4},
    {"M", "M", "", KeyGlyph::None, 33, 4},
    {"Comma", ",", "<", KeyGlyph::None, 37, 4},
    {"Full Stop", ".", ">", KeyGlyph::None, 41, 4},
    {"Slash", "/", "?", KeyGlyph::None, 45, 4},
    {"Right Shift", "Shift", "", KeyGlyph::None, 49, 4, 11},
    {"Up", "", "", KeyGlyph::ArrowUp, 66, 4},
    {"Num 1", "1", "", KeyGlyph::None, 76, 4},
    {"Num 2", "2", "", KeyGlyph::None, 80, 4},
    {"Num 3", "3", "", KeyGlyph::None, 84, 4},
    {"Num Enter", "Enter", "", KeyGlyph::None, 88, 4, 4, 2},
    {"Left Ctrl", "Ctrl", "", KeyGlyph::None, 0, 5, 5},
    {"Left Windows", "", "", KeyGlyph::Super, 5, 5, 5},
    {"Left Alt", "Alt", "", KeyGlyph::None, 10, 5, 5},
    {"Space", "", "", KeyGlyph::None, 15, 5, 25},
    {"Right Alt", "Alt", "", KeyGlyph::None, 40, 5, 5},
    {"Fn", "Fn", "", KeyGlyph::None, 45, 5, 5},
    {"Menu", "", "", KeyGlyph::Menu, 50, 5, 5},
    {"Right Ctrl", "Ctrl", "", KeyGlyph::None, 55, 5, 5},
    {"Left", "", "", KeyGlyph::ArrowLeft, 62, 5},
    {"Down", "", "", KeyGlyph::ArrowDown, 66, 5},
    {"Right", "", "", KeyGlyph::ArrowRight, 70, 5},
    {"Num 0", "0", "", KeyGlyph::None, 76, 5, 8},
    {"Num Decimal", ".", "", KeyGlyph::None, 84, 5},
}};

// The key indices of the keypad keys that also serve as the macro keys G1..G17, in G order.
constexpr std::array<int, 17> kGKeyIndex{87, 88, 89, 71, 72, 73, 54, 55, 56, 34, 35, 36, 37, 57, 90, 103, 102};

// Row 0 starts at the top margin, 12; row 1 at 12 + 30 + 8 = 50; row 5 at 50 + 4 × 30 = 170.
int rowTop(int row) { return row == 0 ? kTopMargin : kTopMargin + kRowPitch + kFunctionRowGap + (row - 1) * kRowPitch; }

// The 1-pixel shift and the kCapGap shrink leave 3 pixels of plate between neighbours. Q at x 6,
// row 2 gives left 18 + 48 + 1 = 67, top 80 + 1 = 81 and size 32 − 3 by 30 − 3, that is 29 × 27.
QRect capRect(int x, int row, int width, int rows) {
    return {kOriginX + x * kQuarter + 1, rowTop(row) + 1, width * kQuarter - kCapGap, rows * kRowPitch - kCapGap};
}

// The Enter key's upper part: one and a half keys wide, reaching down into
// the lower part so that the two join without a seam.
QRect enterUpperPart() { return capRect(54, 2, 6, 2); }

// Caps are appended in table order, so each cap's index equals its position in both the vector and
// kKeyPlaces.
std::vector<KeyCap> buildKeys() {
    std::vector<KeyCap> keys;
    keys.reserve(kKeyCount);
    for (int i = 0; i < kKeyCount; ++i) {
        const KeyPlace& place = kKeyPlaces[static_cast<std::size_t>(i)];
        KeyCap key;
        key.index = i;
        key.name = QString::fromLatin1(place.name);
        key.legend = QString::fromLatin1(place.legend);
        key.shifted = QString::fromLatin1(place.shifted);
        key.glyph = place.glyph;
        key.rect = capRect(place.x, place.row, place.width, place.rows);
        // The lower part, 427, 111, 69 × 27, united with the upper part, 451, 81, 45 × 57, gives
        // the bounding box 427, 81, 69 × 57. The outline, face and print-area functions rebuild
        // the real L from the two parts.
        if (i == kEnterIndex) key.rect = key.rect.united(enterUpperPart());
        keys.push_back(key);
    }
    // Runs only after every cap exists, because it writes into caps by index. G number g + 1 goes
    // to the key at kGKeyIndex[g], so index 87, "Num 1", becomes G1 and is renamed "Num 1 (G1)".
    // Unlisted keys keep gKey 0.
    for (std::size_t g = 0; g < kGKeyIndex.size(); ++g) {
        KeyCap& key = keys[static_cast<std::size_t>(kGKeyIndex[g])];
        key.gKey = static_cast<int>(g) + 1;
        key.name += QStringLiteral(" (G%1)").arg(key.gKey);
    }
    return keys;
}

constexpr qreal kCapRadius = 4.0;
constexpr qreal kFaceRadius = 3.0;

}  // namespace

// Width is 2 × 18 + 92 × 8 = 772 and height is rowTop(5) + 30 + 12 = 212, giving equal side
// margins round the key field.
QSize keyboardPictureSize() {
    return {2 * kOriginX + kQuartersAcross * kQuarter, rowTop(kRows - 1) + kRowPitch + kBottomMargin};
}

// Built on the first call and kept in a function-local static, so every caller gets a reference to
// the same vector, valid for the rest of the program. C++ makes this first initialisation
// thread-safe.
const std::vector<KeyCap>& keyboardKeys() {
    static const std::vector<KeyCap> keys = buildKeys();
    return keys;
}

// Enter is drawn from its two parts rather than its rect. Uniting the parts and simplifying the
// result merges their overlap into one outline with no inner edge.
QPainterPath keyCapOutline(const KeyCap& key) {
    QPainterPath path;
    if (key.index != kEnterIndex) {
        path.addRoundedRect(QRectF(key.rect), kCapRadius, kCapRadius);
        return path;
    }
    const QRect lower = capRect(51, 3, 9, 1);
    QPainterPath upper;
    upper.addRoundedRect(QRectF(enterUpperPart()), kCapRadius, kCapRadius);
    path.addRoundedRect(QRectF(lower), kCapRadius, kCapRadius);
    return path.united(upper).simplified();
}

// Each Enter part is inset by capFace before being rounded and united, giving an L face inside the
// L outline.
QPainterPath keyCapFace(const KeyCap& key) {
    QPainterPath face;
    if (key.index != kEnterIndex) {
        face.addRoundedRect(capFace(QRectF(key.rect)), kFaceRadius, kFaceRadius);
        return face;
    }
    QPainterPath upper;
    upper.addRoundedRect(capFace(QRectF(enterUpperPart())), kFaceRadius, kFaceRadius);
    face.addRoundedRect(capFace(QRectF(capRect(51, 3, 9, 1))), kFaceRadius, kFaceRadius);
    return face.united(upper).simplified();
}

// For Enter, the print goes in the upper half of the upper part's face. 451, 81, 45 × 57 insets to
// 453.5, 82.5, 40 × 51.5, and halving that gives a 40 × 25.75 area.
QRectF keyPrintArea(const KeyCap& key) {
    const QRectF face = capFace(QRectF(key.index == kEnterIndex ? enterUpperPart() : key.rect));
    return key.index == kEnterIndex ? QRectF(face.left(), face.top(), face.width(), face.height() / 2) : face;
}

// Spans 16 quarters from quarter 76, which is the function-row slot above the four keypad columns:
// 627, 13, 125 × 27 in pixels.
QRect keyboardBadgeArea() {
    const QRect numLock = capRect(76, 0, 16, 1);
    return numLock;
}

}  // namespace zr::skingen::winskin
