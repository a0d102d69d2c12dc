#pragma once

#include "tools/skin-generator/keyboard_keys.hpp"
#include "tools/skin-generator/window_layout.hpp"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// The texts of the documents that name the pictures and the rectangles.
namespace zr::skingen::winskin {

// One section of "Skins.xml": picture key and file name under "skins/".
struct SkinSection {
    QString section;
    std::vector<std::pair<QString, QString>> pictures;
};

// "Skins.xml": one element per section, one child per picture.
QByteArray skinsDocument(const std::vector<SkinSection>& sections);

// One button entry: "KEY,x,y,width,height,[TRUE,]tooltip," - the tooltip is
// read as the text between the last two commas, so the entry ends in one.
QString buttonEntry(const Control& control);

// "Buttons.xml": one element per window section, one entry per control.
QByteArray buttonsDocument(const std::vector<WindowLayout>& layouts);

// "Keyboard.ini": section KEYS, entry i + 20 for key index i, each
// "name,left,top,width,height,tooltip,FALSE".
QByteArray keyboardLayoutFile(const std::vector<KeyCap>& keys);

}  // namespace zr::skingen::winskin
