/*
 * Opens a page's drop-down list in the shared menu slot, below its button, with one item per
 * display code in the span's order.
 */
#include "config/pages/drop_down_list.hpp"

#include "config/skin/display_name.hpp"

namespace zr::config {

skin::CBmpMenu& OpenListBelow(skin::MenuSlot& menus, const skin::SkinDocuments& documents, QWidget& owner,
                              QWidget& button, const QString& pictureBase, std::span<const int> codes,
                              const ListLook& look) {
    skin::CBmpMenu& menu = menus.open(&owner, documents);
    menu.SetMenuPictures(skin::MenuPictures(documents, pictureBase));
    const QPoint topLeft = button.mapToGlobal(QPoint(0, 0));
    menu.x = topLeft.x() + look.left;
    // The list's top edge sits 4 pixels above the button's bottom, so the two overlap.
    menu.y = topLeft.y() + button.height() - 4;
    menu.sideInset = look.sideInset;
    menu.topInset = look.topInset;
    menu.itemHeight = look.itemHeight;
    menu.textAlign = look.textAlign;
    menu.textMargin = look.textMargin;
    menu.field = &button;
    // An empty span still opens the list, with no items.
    for (const int code : codes) menu.AppendItem(skin::DisplayName(documents, code), static_cast<std::uint32_t>(code));
    menu.Open();
    return menu;
}

}  // namespace zr::config
