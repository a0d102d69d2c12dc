/*
 * Builds and runs the skinned drop-down menus: frameless tool-tip windows whose rows are
 * CBitmapBtn buttons cut from one menu picture, with submenus opened beside a row. A caller fills
 * the items, pictures and position, then calls Open, which fits the pictures to the rows, makes
 * the buttons, applies the mask and shows the window. A row's click reaches onCommand, which posts
 * kMenuChoice to the owner; a submenu's owner is its parent menu, whose onSubmenuChoice adds its
 * own item id and passes the choice on. Only the top-level menu filters the application's key
 * presses and drives both levels from the keyboard, and MenuSlot keeps at most one top-level menu
 * open, deleting it deferred.
 */
#include "config/skin/bmp_menu.hpp"

#include "config/skin/control_messages.hpp"
#include "config/skin/mask_region.hpp"
#include "config/skin/skin_accessible.hpp"
#include "config/skin/skin_image.hpp"
#include "config/skin/skin_window.hpp"
#include "platform/qt/display.hpp"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace zr::skin {
namespace {

// Space kept free above the bottom of the work area for a submenu.
constexpr int kBottomMargin = 30;

// Right and bottom are exclusive edges; a reversed pair gives an empty rectangle rather than a
// negative size.
QRect fromEdges(int left, int top, int right, int bottom) {
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

// Routes posted messages to their handlers from event(); a message not listed here goes on to
// QWidget::event.
const platform::MessageHandler<CBmpMenu> CBmpMenu::kMessages[4] = {
    {msg::kCommand, &CBmpMenu::onCommand},
    {msg::kMouseMove, &CBmpMenu::onMouseMove},
    {msg::kMenuChoice, &CBmpMenu::onSubmenuChoice},
    {msg::kMenuExtra, &CBmpMenu::onSubmenuExtra},
};

// The five paths follow the picture order used by SetMenuPictures: normal and disabled share
// Normal.jpg, hover and pressed share Over.jpg, and the fifth entry is the mask.
MenuPicturePaths MenuPictures(const SkinDocuments& documents, const QString& base) {
    const QString folder = QStringLiteral("Skins\\Menu\\") + base;
    return {documents.programPath(folder + QStringLiteral("Normal.jpg")),
            documents.programPath(folder + QStringLiteral("Over.jpg")),
            documents.programPath(folder + QStringLiteral("Over.jpg")),
            documents.programPath(folder + QStringLiteral("Normal.jpg")),
            documents.programPath(folder + QStringLiteral("Mask.bmp"))};
}

// Fits a menu picture to `height` while keeping its last `rowHeight` rows as the bottom band. Null
// pictures, a non-positive height and an already matching height come back unchanged.
QImage AdjustPictureHeight(const QImage& picture, int height, int rowHeight) {
    const int own = picture.height();
    // Clamped so the bottom band never exceeds either height.
    if (picture.isNull() || height == own || height <= 0) return picture;
    const int row = std::clamp(rowHeight, 0, std::min(own, height));
    QImage adjusted(picture.width(), height, QImage::Format_RGB32);
    adjusted.fill(Qt::black);
    adjusted.setDotsPerMeterX(picture.dotsPerMeterX());
    adjusted.setDotsPerMeterY(picture.dotsPerMeterY());
    QPainter painter(&adjusted);
    // Source mode copies pixels as they are, alpha included, instead of blending them over the
    // black fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Shrinking: e.g. own 100, height 60, row 20 keeps source rows 0..59, then overwrites rows
    // 40..59 with source rows 80..99.
    if (height < own) {
        painter.drawImage(0, 0, picture, 0, 0, picture.width(), height);
        painter.drawImage(0, height - row, picture, 0, own - row, picture.width(), row);
    } else {
        // Growing: e.g. own 100, height 140, row 20 draws rows 0..99, then source rows 20..99 at y
        // = max(20, 60) = 60, so the bottom band ends at the new bottom edge.
        painter.drawImage(0, 0, picture);
        painter.drawImage(0, std::max(row, height + row - own), picture, 0, row, picture.width(), own - row);
    }
    return adjusted;
}

CBmpMenu::CBmpMenu(QWidget* owner, const SkinDocuments& documents)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), documents_(documents), owner_(owner) {
    // A tool-tip window is placed by the program on every desktop: an X window
    // the window manager leaves where it is put, and on Wayland a popup of the
    // owner's window (a submenu of its menu's), placed beside it. Unlike a
    // grabbing popup it takes neither the pointer nor the keyboard, so the
    // main window still hovers and clicks as before and closes the menu itself.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The menu picture is drawn over the whole window, so no background is cleared first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (platform::shapeNeedsTranslucency()) setAttribute(Qt::WA_TranslucentBackground);
}

// A submenu of `parentMenu` for the item at `row`: it takes that item's sub items as its own rows,
// the parent's layout settings and the parent's submenu pictures, and has the parent menu as its
// owner, so its messages reach the parent's handlers.
CBmpMenu::CBmpMenu(CBmpMenu& parentMenu, int row) : CBmpMenu(&parentMenu, parentMenu.documents_) {
    items_ = parentMenu.items_[static_cast<std::size_t>(row)].subItems;
    itemHeight = parentMenu.itemHeight;
    maxRows = parentMenu.maxRows;
    sideInset = parentMenu.sideInset;
    topInset = parentMenu.topInset;
    textAlign = parentMenu.textAlign;
    textMargin = parentMenu.textMargin;
    parentIndex = row;
    setAccessibleName(SpokenText(parentMenu.items_[static_cast<std::size_t>(row)].text));
    SetMenuPictures(parentMenu.submenuPictures_);
}

CBmpMenu::~CBmpMenu() {
    // Only a top-level menu installed the application-wide filter in Open; the instance check
    // covers destruction during application shutdown.
    if (parentIndex == -1 && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
    closeSubmenu();
}

void CBmpMenu::SetMenuPictures(const MenuPicturePaths& paths) {
    // A mask path left empty keeps the previous mask, so such a menu stays rectangular.
    for (std::size_t i = 0; i < pictures_.size(); ++i) LoadSkinImage(paths[i], pictures_[i]);
    if (!paths[4].empty()) LoadSkinImage(paths[4], mask_);
}

void CBmpMenu::SetSubmenuPictures(const MenuPicturePaths& paths) { submenuPictures_ = paths; }

void CBmpMenu::AppendItem(const QString& text, std::uint32_t id) {
    // Texts longer than kMaxText are cut; items start with no submenu.
    items_.push_back({text.left(BMPMENUINFO::kMaxText), false, false, id, {}});
}

// An index outside the items is ignored. Sub items get no sub items of their own, so submenus are
// one level deep.
void CBmpMenu::AddSubItem(int index, const QString& text, std::uint32_t id) {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return;
    BMPMENUINFO& item = items_[static_cast<std::size_t>(index)];
    item.hasSubItems = true;
    item.subItems.push_back({text.left(BMPMENUINFO::kMaxText), false, false, id, {}});
}

CBitmapBtn* CBmpMenu::rowButton(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= buttons_.size()) return nullptr;
    return buttons_[static_cast<std::size_t>(row)].get();
}

// Runs once per menu; x and y must already be set because they place the window here.
void CBmpMenu::Open() {
    if (opened_) return;
    opened_ = true;
    const QImage& normal = pictures_[0];
    const int count = static_cast<int>(items_.size());
    // An empty menu has no rows to share the picture among.
    if (itemHeight == -1) itemHeight = count > 0 ? normal.height() / count : 0;
    // maxRows -1 shows every item; otherwise at most maxRows rows, and the remaining items get no
    // button.
    rows_ = maxRows != -1 && maxRows < count ? std::max(0, maxRows) : count;

    // E.g. 5 rows of 40 with topInset 4 need 208 pixels; a 200-pixel picture is then refitted.
    // `normal` refers to pictures_[0], so it sees the refitted picture afterwards.
    const int pictureHeight = rows_ * itemHeight + 2 * topInset;
    if (pictureHeight != normal.height())
        for (QImage& picture : pictures_) picture = AdjustPictureHeight(picture, pictureHeight, itemHeight);

    const int width = normal.width();
    for (int row = 0; row < rows_; ++row) {
        const QRect rect = fromEdges(sideInset, topInset + row * itemHeight, width - sideInset,
                                     topInset + (row + 1) * itemHeight);
        auto button = std::make_unique<CBitmapBtn>(this);
        button->ReadGlobalFont(documents_);
        button->setGeometry(rect);
        // Each button is cut at its own rectangle, so it shows its band of the menu picture in
        // every state.
        button->SetPictures(&pictures_[0], &pictures_[1], &pictures_[2], &pictures_[3], rect);
        button->textAlign = textAlign;
        button->SetAccessRole(AccessRole::MenuItem);
        button->SetArrowGroup(this);
        button->SetText(items_[static_cast<std::size_t>(row)].text, textMargin, true);
        buttons_.push_back(std::move(button));
    }

    int windowHeight = pictureHeight;
    // A submenu opened from row 8 of its parent gets an additional entry below its rows, drawn
    // with the last row's band and sent to the owner as kMenuExtra.
    if (parentIndex == 8) {
        const QRect last = fromEdges(sideInset, topInset + (rows_ - 1) * itemHeight, width - sideInset,
                                     topInset + rows_ * itemHeight);
        extra_ = std::make_unique<CBitmapBtn>(this);
        extra_->ReadGlobalFont(documents_);
        extra_->setGeometry(0, rows_ * itemHeight + 1, std::max(0, width - sideInset), std::max(0, itemHeight));
        extra_->SetPictures(&pictures_[0], &pictures_[1], &pictures_[2], &pictures_[3], last);
        extra_->textAlign = 1;
        extra_->SetAccessRole(AccessRole::MenuItem);
        extra_->SetArrowGroup(this);
        extra_->SetText(documents_.string(u"BUTTONPAGE", u"MACRO_SHORTCUT"), 0, true);
        windowHeight += itemHeight;
    }

    setGeometry(x, y, width, windowHeight);
    if (!mask_.isNull()) {
        // The mask is refitted with the same band rule as the pictures so its shape matches the
        // window height.
        if (mask_.height() != windowHeight) mask_ = AdjustPictureHeight(mask_, windowHeight, itemHeight);
        if (const auto region = RegionFromMask(mask_)) setMask(*region);
        for (QImage& picture : pictures_) ClearOutsideShape(picture, *this);
    }
    if (parentIndex == -1) {
        // The menu reads as the field that opened it.
        QWidget* opener = field != nullptr ? field : QApplication::focusWidget();
        if (const auto* button = dynamic_cast<const CBitmapBtn*>(opener);
            button != nullptr && button->accessRole() == AccessRole::ComboBox)
            if (QAccessibleInterface* named = QAccessible::queryAccessibleInterface(opener))
                setAccessibleName(named->text(QAccessible::Name));
        // Application-wide, so key presses meant for the owner's focused field pass through
        // eventFilter first.
        QCoreApplication::instance()->installEventFilter(this);
    }
    show();
}

// The extra entry, when present, counts as the last entry, at index rows_.
int CBmpMenu::entries() const { return rows_ + (extra_ ? 1 : 0); }

CBitmapBtn* CBmpMenu::entry(int index) const { return index == rows_ && extra_ ? extra_.get() : rowButton(index); }

// An index that names no entry is ignored and the previous mark stays; otherwise the mark moves,
// so at most one entry of a menu shows as keyboard-current.
void CBmpMenu::setCurrent(int index) {
    if (entry(index) == nullptr) return;
    if (CBitmapBtn* previous = entry(current_)) previous->SetKeyboardCurrent(false);
    current_ = index;
    entry(index)->SetKeyboardCurrent(true);
}

// Arrow keys act on the submenu only after a row there has been made current; a submenu opened by
// the mouse alone leaves them on this menu.
CBmpMenu& CBmpMenu::keyboardLevel() { return submenu_ && submenu_->current_ >= 0 ? *submenu_ : *this; }

void CBmpMenu::closeByKeyboard() {
    hide();
    // Deferred because this runs inside the event filter, which still uses the menu after the call
    // returns.
    deleteLater();
}

// Only the top-level menu watches, for itself and its submenu, the keys on
// their way to the focused field of its owner's window. A menu window never
// holds the focus: activating it would move the toolkit's idea of the active
// window away from a window the desktop still keeps active, and under a
// window manager nothing would bring it back when the menu closes.
bool CBmpMenu::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses to widgets while shown are handled; everything else passes unchanged.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !isVisible()) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Shortcuts with Ctrl, Alt or Meta go to their targets; Shift does not stop the menu from
    // taking the key.
    if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return false;
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    const bool ours = window == this || window == submenu_.data();
    if (!ours && (owner_ == nullptr || window != owner_->window())) return false;
    // Returning true consumes the key, so the owner's field never sees a key the menu used.
    return menuKey(key.key());
}

bool CBmpMenu::menuKey(int key) {
    // Before any entry is current, Down starts at the first entry and Up at the last one, the
    // extra entry included.
    if (current_ < 0) {
        switch (key) {
            case Qt::Key_Escape: closeByKeyboard(); return true;
            case Qt::Key_Down: setCurrent(0); return true;
            case Qt::Key_Up: setCurrent(entries() - 1); return true;
            // The focus moves on as usual, and the menu does not stay behind it.
            case Qt::Key_Tab:
            case Qt::Key_Backtab: closeByKeyboard(); return false;
            default: return false;
        }
    }
    CBmpMenu& level = keyboardLevel();
    const bool inSubmenu = &level != this;
    const int row = level.current_;
    const bool opensSubmenu =
        !inSubmenu && row < rows_ && items_[static_cast<std::size_t>(row)].hasSubItems;
    switch (key) {
        // Movement stops at the ends instead of wrapping: with 5 entries and row 4, Down keeps row
        // 4.
        case Qt::Key_Down: level.setCurrent(std::min(row + 1, level.entries() - 1)); return true;
        case Qt::Key_Up: level.setCurrent(std::max(row - 1, 0)); return true;
        // Only a top-level row with sub items opens anything; the extra entry (row == rows_) never
        // does.
        case Qt::Key_Right:
            if (opensSubmenu) enterSubmenu(row);
            return true;
        case Qt::Key_Left:
            if (inSubmenu) leaveSubmenu();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (opensSubmenu)
                enterSubmenu(row);
            else if (CBitmapBtn* chosen = level.entry(row))
                chosen->click();
            return true;
        case Qt::Key_Escape:
            if (inSubmenu)
                leaveSubmenu();
            else
                closeByKeyboard();
            return true;
        case Qt::Key_Tab:
        // Unlike the case with no current entry, the key is consumed here, so the focus does not
        // move.
        case Qt::Key_Backtab: closeByKeyboard(); return true;
        default: return false;
    }
}

void CBmpMenu::enterSubmenu(int row) {
    // A submenu already open for this row is reused; one open for another row is replaced.
    if (!submenu_ || submenuRow_ != row) {
        closeSubmenu();
        openSubmenuFor(row);
    }
    submenu_->setCurrent(0);
}

// Returns the keyboard mark to the row whose submenu just closed.
void CBmpMenu::leaveSubmenu() {
    const int row = submenuRow_;
    closeSubmenu();
    setCurrent(row);
}

bool CBmpMenu::event(QEvent* event) { return platform::dispatchMessage(*this, kMessages, event) || QWidget::event(event); }

void CBmpMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!pictures_[0].isNull()) painter.drawImage(0, 0, pictures_[0]);
}

std::int64_t CBmpMenu::onCommand(const platform::Message& message) {
    // Only clicks are handled; any other command from a button is ignored.
    if (message.wParam != msg::kButtonClicked) return 0;
    if (extra_ && message.lParam == platform::handleOf(extra_.get())) {
        platform::postMessage(owner_, msg::kMenuExtra, message.wParam, message.lParam);
        return 0;
    }
    for (int row = 0; row < rows_; ++row) {
        if (message.lParam != platform::handleOf(rowButton(row))) continue;
        const BMPMENUINFO& item = items_[static_cast<std::size_t>(row)];
        if (!item.hasSubItems)
            platform::postMessage(owner_, msg::kMenuChoice, msg::makeLong(parentIndex, row), msg::makeLong(0, item.id));
        // The mouse opened it on the way to the click; a click from the
        // keyboard or assistive technology comes without that move.
        else if (!item.submenuOpen) {
            if (submenu_) closeSubmenu();
            openSubmenuFor(row);
        }
        break;
    }
    return 0;
}

std::int64_t CBmpMenu::onSubmenuChoice(const platform::Message& message) {
    const int index = msg::lowWord(message.wParam);
    // The low word names the row of this menu that opened the submenu; a row outside the items
    // drops the choice.
    if (static_cast<std::size_t>(index) >= items_.size()) return 0;
    const std::uint32_t id = items_[static_cast<std::size_t>(index)].id;
    // Passes the submenu's wParam on unchanged and packs the submenu item id from the high word of
    // lParam together with this row's own id.
    platform::postMessage(owner_, msg::kMenuChoice, message.wParam, msg::makeLong(msg::highWord(message.lParam), id));
    return 0;
}

std::int64_t CBmpMenu::onSubmenuExtra(const platform::Message& message) {
    platform::postMessage(owner_, msg::kMenuExtra, message.wParam, message.lParam);
    return 0;
}

// The buttons post every mouse move in screen coordinates, so each row is compared in screen
// coordinates too.
std::int64_t CBmpMenu::onMouseMove(const platform::Message& message) {
    const QPoint point = msg::unpackPoint(message.lParam);
    for (int row = 0; row < rows_; ++row) {
        BMPMENUINFO& item = items_[static_cast<std::size_t>(row)];
        const CBitmapBtn* button = rowButton(row);
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (onScreen.contains(point)) {
            // Staying on the row whose submenu is open keeps it open without reopening it.
            if (item.submenuOpen) continue;
            if (submenu_) closeSubmenu();
            if (item.hasSubItems) openSubmenuFor(row);
        } else if (item.submenuOpen && submenu_ && !submenu_->frameGeometry().contains(point)) {
            closeSubmenu();
        }
    }
    return 0;
}

void CBmpMenu::openSubmenuFor(int row) {
    // Placed to the right of this menu at the top of the row; x and y are set before Open, which
    // uses them.
    auto* submenu = new CBmpMenu(*this, row);  // owned by this menu as its Qt parent
    const QPoint wanted(x + pictures_[0].width(), y + row * itemHeight);
    const QPoint placed = keptOnScreen(wanted, submenu->normalPicture().width(),
                                       static_cast<int>(items_[static_cast<std::size_t>(row)].subItems.size()));
    submenu->x = placed.x();
    submenu->y = placed.y();
    submenu_ = submenu;
    submenuRow_ = row;
    items_[static_cast<std::size_t>(row)].submenuOpen = true;
    submenu->Open();
}

void CBmpMenu::closeSubmenu() {
    // The row flag is cleared and submenu_ emptied before the submenu is hidden, so later hovers
    // and keys no longer treat it as open.
    if (submenuRow_ >= 0 && static_cast<std::size_t>(submenuRow_) < items_.size())
        items_[static_cast<std::size_t>(submenuRow_)].submenuOpen = false;
    submenuRow_ = -1;
    if (CBmpMenu* submenu = submenu_.data()) {
        submenu_ = nullptr;
        submenu->hide();
        submenu->deleteLater();
    }
}

// E.g. x 1900 with a 200-wide submenu past a right edge of 1920 moves left by both widths, to the
// left of a 200-wide menu at 1700. Vertically, 6 sub items of 30 reach 150 below y; at y 900 with
// the bottom at 1040, 1050 > 1010, so y becomes 750, but never less than 0.
QPoint CBmpMenu::keptOnScreen(QPoint position, int width, int subItems) const {
    const QScreen* shown = screen();
    if (shown == nullptr) return position;
    const QRect area = shown->availableGeometry();
    const int right = area.x() + area.width();
    const int bottom = area.y() + area.height();
    if (position.x() + width > right) position.rx() -= pictures_[0].width() + width;
    // Uses the count of sub items, not a maxRows limit the submenu may apply later.
    const int below = (subItems - 1) * itemHeight;
    if (below + position.y() > bottom - kBottomMargin) position.ry() = std::max(0, position.y() - below);
    return position;
}

// Immediate deletion here, since the slot itself is going away.
MenuSlot::~MenuSlot() { delete menu_.data(); }

CBmpMenu& MenuSlot::open(QWidget* owner, const SkinDocuments& documents) {
    // Replaces any menu this slot still holds; the caller fills the new one and calls Open.
    close();
    menu_ = new CBmpMenu(owner, documents);  // owned by its owner window as Qt parent, closed by this slot
    return *menu_;
}

void MenuSlot::close() {
    // The slot forgets the menu before deletion, so a second close does nothing.
    if (CBmpMenu* menu = menu_.data()) {
        menu_ = nullptr;
        menu->hide();
        menu->deleteLater();
    }
}

}  // namespace zr::skin
