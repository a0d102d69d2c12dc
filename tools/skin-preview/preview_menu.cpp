/*
 * Builds a skinned drop-down menu from a preview description, optionally opens one submenu by
 * faking a mouse hover over its row, and captures the menu and submenu together as one picture at
 * their screen positions. OpenPreviewMenu has to run first, because GrabMenu only picks up a
 * submenu that the hover has already opened.
 */
#include "tools/skin-preview/preview_menu.hpp"

#include "config/skin/control_messages.hpp"
#include "platform/qt/message_event.hpp"

#include <QPainter>

namespace zr::preview {

skin::CBmpMenu& OpenPreviewMenu(skin::MenuSlot& slot, QWidget& owner, const skin::SkinDocuments& documents,
                                const MenuPreview& preview, QPoint at) {
    skin::CBmpMenu& menu = slot.open(&owner, documents);
    menu.SetMenuPictures(skin::MenuPictures(documents, preview.base));
    menu.SetSubmenuPictures(skin::MenuPictures(documents, preview.submenuBase));
    menu.x = at.x();
    menu.y = at.y();
    // Ids start at 4097 and keep counting through the sub-items, so every row of the menu and of
    // its submenu gets a different id.
    std::uint32_t id = 4097;
    for (const QString& item : preview.items) menu.AppendItem(item, id++);
    // A submenu row outside the item list, or an empty sub-item list, means no submenu is filled
    // or opened.
    const bool withSubmenu = preview.submenuRow >= 0 && preview.submenuRow < preview.items.size() &&
                             !preview.subItems.isEmpty();
    if (withSubmenu) {
        for (const QString& item : preview.subItems) menu.AddSubItem(preview.submenuRow, item, id++);
    }
    menu.Open();
    // The hover is sent only after Open, aimed at the row button's centre in global coordinates
    // and packed as the message's point parameter.
    if (withSubmenu) {
        const skin::CBitmapBtn* row = menu.rowButton(preview.submenuRow);
        const QPoint centre = row->mapToGlobal(row->rect().center());
        platform::sendMessage(&menu, msg::kMouseMove, 0, msg::packPoint(centre));
    }
    return menu;
}

QImage GrabMenu(skin::CBmpMenu& menu) {
    // The picture spans the union of both geometries, and each grab is drawn at its position minus
    // the union's top-left. For example, a menu at (100,50) and a submenu at (180,70) land at
    // (0,0) and (80,20).
    QRect area = menu.geometry();
    skin::CBmpMenu* submenu = menu.openSubmenu();
    if (submenu != nullptr) area = area.united(submenu->geometry());
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    // The transparent fill keeps the parts of the union that neither menu covers see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawPixmap(menu.pos() - area.topLeft(), menu.grab());
    if (submenu != nullptr) painter.drawPixmap(submenu->pos() - area.topLeft(), submenu->grab());
    return picture;
}

}  // namespace zr::preview
