#include "tools/skin-preview/preview_menu.hpp"

#include "config/skin/control_messages.hpp"
#include "platform/qt/message_event.hpp"

#include <QPainter>

namespace zr::preview {

skin::CBmpMenu& OpenPreviewMenu(skin::MenuSlot& slot, QWidget& owner, const skin::SkinDocuments& documents,
                                const QString& base, const QStringList& items, int submenuRow, QPoint at) {
    skin::CBmpMenu& menu = slot.open(&owner, documents);
    menu.SetMenuPictures(skin::MenuPictures(documents, base));
    menu.SetSubmenuPictures(skin::MenuPictures(documents, base));
    menu.x = at.x();
    menu.y = at.y();
    std::uint32_t id = 4097;
    for (const QString& item : items) menu.AppendItem(item, id++);
    const bool withSubmenu = submenuRow >= 0 && submenuRow < items.size();
    if (withSubmenu) {
        for (int i = 1; i <= 3; ++i) menu.AddSubItem(submenuRow, QStringLiteral("%1 %2").arg(items[submenuRow]).arg(i), id++);
    }
    menu.Open();
    if (withSubmenu) {
        const skin::CBitmapBtn* row = menu.rowButton(submenuRow);
        const QPoint centre = row->mapToGlobal(row->rect().center());
        platform::sendMessage(&menu, msg::kMouseMove, 0, msg::packPoint(centre));
    }
    return menu;
}

QImage GrabMenu(skin::CBmpMenu& menu) {
    QRect area = menu.geometry();
    skin::CBmpMenu* submenu = menu.openSubmenu();
    if (submenu != nullptr) area = area.united(submenu->geometry());
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawPixmap(menu.pos() - area.topLeft(), menu.grab());
    if (submenu != nullptr) painter.drawPixmap(submenu->pos() - area.topLeft(), submenu->grab());
    return picture;
}

}  // namespace zr::preview
