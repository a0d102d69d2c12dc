#pragma once

#include <QString>

namespace zr::skin {

// Makes assistive technology see the skinned controls as what they are:
// names, roles, states and the press action of every CBitmapBtn, and the
// drop-down menus as menus. Safe to call any number of times; every skinned
// button calls it, so each program that shows one is covered.
void InstallSkinAccessibility();

// A caption as it is read aloud: the literal "\r\n" of the string table and
// line breaks become spaces, the mnemonic marks go ("&&" stays one "&").
QString SpokenText(const QString& caption);

}  // namespace zr::skin
