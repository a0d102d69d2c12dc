#pragma once

#include "platform/folders.hpp"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <filesystem>
#include <map>

namespace zr::skin {

// One request to draw an item, in the terms of an owner-drawn list: what
// changed (the whole item, its selection or its focus) and its state.
struct ListItemDraw {
    enum Action : unsigned { DrawEntire = 1, SelectChange = 2, FocusChange = 4 };

    int index = -1;
    QRect rect;  // in client coordinates
    unsigned action = DrawEntire;
    bool selected = false;
    bool focused = false;
    bool disabled = false;
    std::int64_t itemData = 0;
};

// An owner-drawn list with mouse-over highlighting, item icons and grid
// lines. Its item data is an icon identifier: 0 no icon, 1 an empty icon
// place, any other value the program bitmap of that number. It tells its
// parent of left presses and releases on an item (0x3402, 0x3403: index and
// its own handle) and, when enabled, of right clicks (0x3400). Used as a
// drop-down, it closes its parent when it loses the focus.
class CListBoxEx : public QListWidget {
public:
    static constexpr int kItemDataRole = Qt::UserRole;
    // Colours are red, green and blue without alpha, as every skinned control keeps them.
    static constexpr QRgb kHoverTextColour = 0x4CBCED;
    static constexpr QRgb kGridColour = 0x686868;

    // Icons are the program bitmaps found in `programFolder`.
    explicit CListBoxEx(QWidget* parent = nullptr, std::filesystem::path programFolder = platform::programFolder());
    ~CListBoxEx() override;

    // The list operations the owners use, with the platform list's answers.
    int AddString(const QString& text);
    void SetItemData(int index, std::int64_t value);
    std::int64_t GetItemData(int index) const;  // -1 when there is no such item
    int GetCurSel() const;                      // -1 when nothing is selected
    void SetCurSel(int index);                  // -1 clears the selection
    QRect GetItemRect(int index) const;         // full client width; empty when there is no such item
    // The item at `point` or, when the point is outside the client area or
    // below the last item, the nearest one with `outside` set.
    int ItemFromPoint(QPoint point, bool& outside) const;

    virtual int MeasureItem(int index) const;
    virtual void DrawItem(QPainter& painter, const ListItemDraw& item);

    // Set by the owner after construction.
    int gridMode = 0;  // 0 table grid, 1 none, 2 ruled lines
    QFont itemFont;
    QFont secondFont;
    QPointer<QWidget> notifyWindow;  // receives right clicks with the item data; none: the parent, without
    bool mouseDisabled = false;
    bool selectionMode = false;  // the highlight follows the selection instead of the mouse
    int hoverIndex = -1;
    int lastHover = -1;
    bool belowItems = false;
    bool keysAllowed = false;
    bool keepParent = false;
    bool rightClickOff = true;
    bool noIndent = false;
    int itemHeight = 15;  // only its low 16 bits count
    QRgb highlightTextColour;
    QRgb textColour;
    QRgb highlightColour;
    int iconWidth = 13;
    int iconHeight = 13;
    QBrush backgroundBrush;  // no brush until the owner makes one

protected:
    // Fills the item as its state asks and answers the colour of its text.
    QRgb FillItem(QPainter& painter, const ListItemDraw& item) const;
    // The icon of an identifier with black made transparent; empty when the program has no such bitmap.
    const QImage& Icon(std::int64_t id);
    void DrawGrid(QPainter& painter, const QRect& itemRect) const;

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    int usedItemHeight() const;
    bool isItem(int index) const;
    bool cursorInside(const QRect& rect) const;
    void eraseBackground(QPainter& painter) const;
    void trackHover(QPoint point);
    void mouseLeft();
    void rightClicked();
    void redrawFocus();
    void closeParent();

    std::filesystem::path programFolder_;
    std::map<std::int64_t, QImage> icons_;
    std::map<int, unsigned> pendingActions_;
    bool pointerInside_ = false;
    QPoint pointer_;
};

}  // namespace zr::skin
