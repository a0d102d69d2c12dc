#pragma once

#include "tools/skin-generator/keyboard_keys.hpp"
#include "tools/skin-generator/keycap_drawing.hpp"

#include <QPainter>

namespace zr::skingen::winskin {

// What is printed on a key: its legend (a letter, a symbol pair, a word on
// one or two lines, or a mark such as an arrow), and on the keypad keys the
// G-key they double as.
void paintKeyPrint(QPainter& painter, const KeyCap& key, CapLight light);

}  // namespace zr::skingen::winskin
