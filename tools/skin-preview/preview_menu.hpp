#pragma once

#include "config/skin/bmp_menu.hpp"

#include <QStringList>

namespace zr::preview {

struct MenuPreview {
    QString base;         // picture base of the menu
    QString submenuBase;  // picture base of its submenus
    QStringList items;
    int submenuRow = -1;  // -1: no submenu
    QStringList subItems;
};

// Opens the drop-down menu at `at`; a submenu row gets the sub-items and its
// submenu is opened as if the mouse rested on it.
skin::CBmpMenu& OpenPreviewMenu(skin::MenuSlot& slot, QWidget& owner, const skin::SkinDocuments& documents,
                                const MenuPreview& preview, QPoint at);

// The menu and its open submenu as one picture, placed as on the screen.
QImage GrabMenu(skin::CBmpMenu& menu);

}  // namespace zr::preview
