#pragma once

#include "config/skin/bmp_menu.hpp"
#include "config/skin/skin_documents.hpp"

#include <QString>
#include <QWidget>

#include <span>

namespace zr::config {

// How a page's drop-down list lays out its rows.
struct ListLook {
    int sideInset = 0;
    int topInset = 2;
    int itemHeight = 25;
    int textAlign = 0;
    int textMargin = 22;
    int left = -2;  // the list's left edge from the button's
};

// Opens the drop-down list of a page's button in the program's menu slot:
// pictures "Skins\Menu\" + `pictureBase` + "Normal.jpg" and so on, its
// top-left corner `look.left` pixels right of the button's and 4 pixels above its bottom
// edge, one item per display code (its text the code's display name, its id
// the code). The choice reaches `owner` as message 1281.
skin::CBmpMenu& OpenListBelow(skin::MenuSlot& menus, const skin::SkinDocuments& documents, QWidget& owner,
                              QWidget& button, const QString& pictureBase, std::span<const int> codes,
                              const ListLook& look = {});

}  // namespace zr::config
