#pragma once

#include "config/skin/bmp_menu.hpp"

#include <QStringList>

namespace zr::preview {

// Opens the drop-down menu of picture base `base` at `at` with `items`; with
// `submenuRow` >= 0 that row gets three sub-items and its submenu is opened
// as if the mouse rested on it.
skin::CBmpMenu& OpenPreviewMenu(skin::MenuSlot& slot, QWidget& owner, const skin::SkinDocuments& documents,
                                const QString& base, const QStringList& items, int submenuRow, QPoint at);

// The menu and its open submenu as one picture, placed as on the screen.
QImage GrabMenu(skin::CBmpMenu& menu);

}  // namespace zr::preview
