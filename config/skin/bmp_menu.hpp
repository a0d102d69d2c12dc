#pragma once

#include "config/skin/bitmap_btn.hpp"
#include "config/skin/skin_documents.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace zr::skin {

// One item of a drop-down menu.
struct BMPMENUINFO {
    static constexpr qsizetype kMaxText = 259;

    QString text;  // at most kMaxText characters
    bool hasSubItems = false;
    bool submenuOpen = false;
    std::uint32_t id = 0;  // reported in 16 bits
    std::vector<BMPMENUINFO> subItems;
};

// The five pictures of a menu: normal, hover, pressed, disabled, mask.
using MenuPicturePaths = std::array<std::filesystem::path, 5>;

// "Skins\Menu\" + base + "Normal.jpg", "Over.jpg", "Over.jpg", "Normal.jpg", "Mask.bmp".
MenuPicturePaths MenuPictures(const SkinDocuments& documents, const QString& base);

// A drop-down menu drawn from skin pictures: one skinned button per item,
// stacked, with one level of submenus that open while the mouse rests on
// their item. It posts the chosen item to its owner (1281) and never closes
// itself; its owner closes it through the open-menu slot.
// The keyboard drives it too: Up or Down in the owner's window moves into
// the menu, the arrows move between rows, Enter or Space chooses, Right (or
// Enter) on an item with sub-items goes into its submenu, Left leaves the
// submenu, Escape and Tab close the menu. The keyboard focus never leaves
// the field that opened it: the menu reads those keys on their way there and
// marks the row they reached, so no window has to be activated again when
// the menu goes.
class CBmpMenu : public QWidget {
public:
    // The owner is the menu's Qt parent; the documents must outlive the menu.
    CBmpMenu(QWidget* owner, const SkinDocuments& documents);
    ~CBmpMenu() override;

    void SetMenuPictures(const MenuPicturePaths& paths);
    void SetSubmenuPictures(const MenuPicturePaths& paths);
    void AppendItem(const QString& text, std::uint32_t id);
    // Marks the item at `index` as opening a submenu and appends a sub-item to it.
    void AddSubItem(int index, const QString& text, std::uint32_t id);

    // Builds the rows from the items and pictures, and shows the menu at (x, y); once.
    void Open();

    const std::vector<BMPMENUINFO>& items() const { return items_; }
    int rows() const { return rows_; }
    const QImage& normalPicture() const { return pictures_[0]; }
    CBitmapBtn* rowButton(int row) const;
    CBitmapBtn* extraButton() const { return extra_.get(); }
    CBmpMenu* openSubmenu() const { return submenu_.data(); }
    // The row the keyboard reached (rows() for the extra button), or -1.
    int currentRow() const { return current_; }

    // Set by the page before Open.
    int itemHeight = -1;  // -1: the picture's height divided by the number of items
    int maxRows = -1;     // -1: every item
    int x = 0;
    int y = 0;
    int sideInset = 0;
    int topInset = 0;
    int textAlign = 1;
    int textMargin = 0;
    int parentIndex = -1;  // the parent item of a submenu; -1 in a top-level menu
    // The control that opened the menu, which the menu reads as; none: the focused control.
    QWidget* field = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CBmpMenu(CBmpMenu& parentMenu, int row);

    std::int64_t onCommand(const platform::Message& message);
    std::int64_t onMouseMove(const platform::Message& message);
    std::int64_t onSubmenuChoice(const platform::Message& message);
    std::int64_t onSubmenuExtra(const platform::Message& message);
    void openSubmenuFor(int row);
    void closeSubmenu();
    // The rows and, last, the extra button: what the arrows go through.
    int entries() const;
    CBitmapBtn* entry(int index) const;
    void setCurrent(int index);
    // The menu the keyboard is in: the open submenu once it has been entered.
    CBmpMenu& keyboardLevel();
    bool menuKey(int key);
    void enterSubmenu(int row);
    void leaveSubmenu();
    void closeByKeyboard();
    QPoint keptOnScreen(QPoint position, int width, int subItems) const;

    const SkinDocuments& documents_;
    QPointer<QWidget> owner_;
    std::array<QImage, 4> pictures_;  // normal, hover, pressed, disabled
    QImage mask_;
    MenuPicturePaths submenuPictures_;
    std::vector<BMPMENUINFO> items_;
    int rows_ = 0;
    std::vector<std::unique_ptr<CBitmapBtn>> buttons_;
    std::unique_ptr<CBitmapBtn> extra_;
    QPointer<CBmpMenu> submenu_;
    int submenuRow_ = -1;
    bool opened_ = false;
    int current_ = -1;

    static const platform::MessageHandler<CBmpMenu> kMessages[4];
};

// Fits a picture made for rows of `rowHeight` to `height`: the top of the
// picture stays at the top and its last rows stay at the bottom.
QImage AdjustPictureHeight(const QImage& picture, int height, int rowHeight);

// The one drop-down menu of the program that may be open at a time.
class MenuSlot {
public:
    MenuSlot() = default;
    MenuSlot(const MenuSlot&) = delete;
    MenuSlot& operator=(const MenuSlot&) = delete;
    ~MenuSlot();

    // Closes the open menu, if any, and makes a new one for `owner`.
    CBmpMenu& open(QWidget* owner, const SkinDocuments& documents);
    CBmpMenu* menu() const { return menu_.data(); }
    void close();

private:
    QPointer<CBmpMenu> menu_;
};

}  // namespace zr::skin
