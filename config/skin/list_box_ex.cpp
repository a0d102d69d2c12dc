/*
 * An owner-drawn list built on QListWidget that paints each item itself, tracks the mouse for
 * hover highlighting, and reports clicks to its parent or a notify window through posted messages.
 * Painting runs through paintEvent, which erases the viewport, builds a ListItemDraw for each
 * dirty row and hands it to DrawItem. FillItem then picks the fill and text colour, and DrawGrid
 * adds the lines. Selection and focus changes are recorded in pendingActions_ and used up by the
 * next paint, so a row knows why it is being redrawn. Mouse moves keep hoverIndex and lastHover
 * current, and the press, release and right-click handlers act on hoverIndex rather than on the
 * click position. Row heights come from itemHeight through a measuring delegate, and each icon is
 * loaded once per identifier and cached.
 */
#include "config/skin/list_box_ex.hpp"

#include "config/skin/control_messages.hpp"
#include "config/skin/program_resources.hpp"
#include "config/skin/skin_fonts.hpp"
#include "platform/qt/message_event.hpp"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>

#include <algorithm>
#include <limits>

namespace zr::skin {
namespace {

// Rows of the table grid and of the ruled lines, as the macro lists need them.
constexpr int kGridRows = 6;
// kGridColumnX is a client x position, not one relative to the item, and the column line is drawn
// as 16 segments, each one item high.
constexpr int kGridColumnRows = 16;
constexpr int kGridColumnX = 100;
constexpr int kRuledItemLines = 20;
constexpr int kRuledBackgroundLines = 16;
constexpr int kTextIndent = 5;
constexpr int kIconLeft = 5;
constexpr int kIconTextGap = 16;
// An index the platform's 16-bit item lookup gives for "no item".
constexpr int kNoItem16 = 0xFFFF;

// Dropping the alpha byte makes the colour compare and store like the other 0xRRGGBB fields.
QRgb systemColour(QPalette::ColorGroup group, QPalette::ColorRole role) {
    return QGuiApplication::palette().color(group, role).rgb() & 0xFFFFFF;
}

// The desktop has no inactive-border colour of its own; the window colour
// of the disabled palette stands in for it.
QBrush disabledBackground() { return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Window); }

// Each call builds a fresh font, so itemFont and secondFont start as separate values that the
// owner may change independently.
QFont listFont() {
    QFont font(QStringLiteral("MyriadPro-Regular"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    font.setWeight(QFont::Normal);
    font.setFixedPitch(false);
    SetFontHeight(font, 14);  // the cell height, as the platform's font creation reads it
    return font;
}

// A pixel whose red, green and blue are all zero becomes fully transparent, whatever its alpha;
// other pixels keep their converted colour. A null bitmap gives a null image, which DrawItem
// skips.
QImage blackTransparent(const QImage& bitmap) {
    if (bitmap.isNull()) return {};
    QImage icon = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < icon.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0) line[x] = 0;
    }
    return icon;
}

// Every item is as high as the list says; the width is the list's own.
class MeasureDelegate final : public QStyledItemDelegate {
public:
    // The list is the delegate's Qt parent, so the delegate never outlives the reference it keeps.
    explicit MeasureDelegate(CListBoxEx& list) : QStyledItemDelegate(&list), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // Every row asks MeasureItem, so a subclass may give rows different heights.
        return {1, list_.MeasureItem(index.row())};
    }

private:
    CListBoxEx& list_;
};

}  // namespace

CListBoxEx::CListBoxEx(QWidget* parent, std::filesystem::path programFolder)
    : QListWidget(parent),
      itemFont(listFont()),
      secondFont(listFont()),
      highlightTextColour(systemColour(QPalette::Active, QPalette::HighlightedText)),
      textColour(systemColour(QPalette::Active, QPalette::WindowText)),
      highlightColour(systemColour(QPalette::Active, QPalette::Highlight)),
      programFolder_(std::move(programFolder)) {
    setItemDelegate(new MeasureDelegate(*this));  // owned by the list as its Qt parent
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse tracking delivers mouseMoveEvent without a pressed button, which hover highlighting
    // depends on.
    setMouseTracking(true);
    // paintEvent erases the viewport itself, so Qt's own fill would only be painted over.
    viewport()->setAutoFillBackground(false);
}

CListBoxEx::~CListBoxEx() = default;

int CListBoxEx::AddString(const QString& text) {
    addItem(text);
    // Items are appended, so the new item's index is the last row.
    return count() - 1;
}

void CListBoxEx::SetItemData(int index, std::int64_t value) {
    // An index outside the list is ignored.
    if (QListWidgetItem* entry = item(index)) entry->setData(kItemDataRole, QVariant::fromValue<qint64>(value));
}

std::int64_t CListBoxEx::GetItemData(int index) const {
    const QListWidgetItem* entry = item(index);
    // An item whose data was never set reads 0, because an empty QVariant converts to 0. DrawItem
    // treats that as no icon.
    return entry == nullptr ? -1 : entry->data(kItemDataRole).toLongLong();
}

int CListBoxEx::GetCurSel() const {
    const QModelIndexList chosen = selectionModel()->selectedIndexes();
    // Single selection mode allows at most one selected index, so the first one is the selection.
    return chosen.isEmpty() ? -1 : chosen.front().row();
}

void CListBoxEx::SetCurSel(int index) {
    if (!isItem(index)) {
        clearSelection();
        return;
    }
    // setCurrentRow also moves the current row, so the focus drawing in paintEvent and redrawFocus
    // follows the selection.
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

QRect CListBoxEx::GetItemRect(int index) const {
    if (!isItem(index)) return {};
    const QRect shown = visualRect(model()->index(index, 0));
    // The rectangle spans the whole viewport from x 0, whatever width the delegate hints.
    return {0, shown.top(), viewport()->width(), shown.height()};
}

int CListBoxEx::ItemFromPoint(QPoint point, bool& outside) const {
    const QRect client = viewport()->rect();
    outside = !client.contains(point);
    const QPoint clamped(std::clamp(point.x(), 0, std::max(0, client.width() - 1)),
                         std::clamp(point.y(), 0, std::max(0, client.height() - 1)));
    // Items span the full width, so only y matters and it is probed at x 0. A point above the
    // viewport is clamped to y 0 and so finds the top row.
    const QModelIndex found = indexAt(QPoint(0, clamped.y()));
    // No item at the clamped y means the point lies below the last item or the list is empty. The
    // answer is then count() - 1, which is -1 for an empty list, with outside set.
    if (!found.isValid()) {
        outside = true;
        return count() - 1;
    }
    return found.row();
}

// The int16 cast keeps the low 16 bits with their sign: 15 stays 15, 65551 also gives 15, and
// 40000 gives -25536, which MeasureItem raises to 1.
int CListBoxEx::usedItemHeight() const { return static_cast<std::int16_t>(itemHeight); }

int CListBoxEx::MeasureItem(int) const { return std::max(1, usedItemHeight()); }

bool CListBoxEx::isItem(int index) const { return index >= 0 && index < count(); }

// mouseLeft clears pointerInside_, so a stale pointer_ highlights nothing once the mouse has gone.
bool CListBoxEx::cursorInside(const QRect& rect) const { return pointerInside_ && rect.contains(pointer_); }

QRgb CListBoxEx::FillItem(QPainter& painter, const ListItemDraw& item) const {
    QRgb text = textColour;
    const bool selectionRedrawn = (item.action & ListItemDraw::SelectChange) != 0;
    // In selection mode, a selection change first paints the highlight and then, if the item is
    // now unselected, covers it with the background. A row that is unselected and unchanged gets
    // no fill here and keeps what eraseBackground painted, while hover only changes the text
    // colour.
    if (selectionMode) {
        if (item.selected || selectionRedrawn) painter.fillRect(item.rect, QColor::fromRgb(highlightColour));
        if (!item.selected && selectionRedrawn) painter.fillRect(item.rect, backgroundBrush);
        if (item.index == hoverIndex) text = kHoverTextColour;
    } else if (cursorInside(item.rect)) {
        painter.fillRect(item.rect, QColor::fromRgb(highlightColour));
        text = kHoverTextColour;
    } else {
        painter.fillRect(item.rect, backgroundBrush);
    }
    // A focus change on the selected item switches to the highlighted-text colour and refills an
    // unfocused selected item with the highlight.
    if ((item.action & ListItemDraw::FocusChange) != 0 && item.selected) {
        text = highlightTextColour;
        if (!item.focused) painter.fillRect(item.rect, QColor::fromRgb(highlightColour));
    }
    // Disabled text overrides every colour chosen above.
    if (item.disabled) text = systemColour(QPalette::Active, QPalette::Dark);
    return text;
}

const QImage& CListBoxEx::Icon(std::int64_t id) {
    auto found = icons_.find(id);
    if (found == icons_.end()) {
        // A failed or out-of-range lookup is cached as a null image too, so each identifier
        // reaches the disk at most once.
        const bool fits = id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max();
        const QImage bitmap = fits ? ProgramBitmap(programFolder_, static_cast<int>(id)) : QImage();
        found = icons_.emplace(id, blackTransparent(bitmap)).first;
    }
    // The returned reference stays valid as more icons are added, because std::map does not move
    // its elements.
    return found->second;
}

void CListBoxEx::DrawItem(QPainter& painter, const ListItemDraw& item) {
    if (!isItem(item.index)) return;
    const QRgb text = FillItem(painter, item);
    const QRect& rect = item.rect;
    int textLeft = rect.left() + (noIndent ? 0 : kTextIndent);
    // Data 0 draws no icon and starts the text at the indent. Data 1 keeps the icon's place empty,
    // and any other value draws its bitmap. With iconWidth 13 and the indent on, the text starts
    // 29 pixels right of the item's left edge.
    if (item.itemData != 0) {
        if (item.itemData != 1 && iconWidth > 0 && iconHeight > 0) {
            const QImage& icon = Icon(item.itemData);
            const QPoint at(rect.left() + kIconLeft, rect.top());
            // Only the top-left iconWidth by iconHeight part of the bitmap is drawn, at the item's
            // top.
            if (!icon.isNull()) painter.drawImage(at, icon, QRect(0, 0, iconWidth, iconHeight));
        }
        textLeft = rect.left() + iconWidth + (noIndent ? 0 : kIconTextGap);
    }
    painter.setFont(itemFont);
    painter.setPen(QColor::fromRgb(text));
    // At the item's top, unclipped, with the platform's prefix rule ("&&" shows one "&").
    painter.drawText(QRect(textLeft, rect.top(), std::max(0, rect.right() - textLeft + 1), rect.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip,
                     this->item(item.index)->text());
    DrawGrid(painter, rect);
}

// The lines lie at fixed client positions, whichever item draws them.
void CListBoxEx::DrawGrid(QPainter& painter, const QRect& itemRect) const {
    // Mode 1, and any other value besides 0 and 2, draws no lines here.
    if (gridMode != 0 && gridMode != 2) return;
    painter.setPen(QPen(QColor::fromRgb(kGridColour), 1));
    const int height = usedItemHeight();
    const auto across = [&](int y) { painter.drawLine(itemRect.left(), y, itemRect.right(), y); };
    if (gridMode == 2) {
        // Ruled lines fall on item boundaries in client coordinates, at y 14, 29, 44 and so on for
        // height 15. Each item paints all 20 of them across its own width.
        for (int i = 1; i <= kRuledItemLines; ++i) across(i * height - 1);
        return;
    }
    // The table grid draws 6 row lines and a vertical line at x 100 in 16 segments, the first
    // starting at y -1.
    for (int i = 1; i <= kGridRows; ++i) across(i * height - 1);
    for (int j = 1; j <= kGridColumnRows; ++j)
        painter.drawLine(kGridColumnX, (j - 1) * height - 1, kGridColumnX, j * height - 1);
}

void CListBoxEx::eraseBackground(QPainter& painter) const {
    // When disabled, the palette's disabled window brush replaces the owner's brush. If the result
    // is still no brush, the palette's base colour is used.
    QBrush brush = isEnabled() ? backgroundBrush : disabledBackground();
    if (brush.style() == Qt::NoBrush) brush = palette().brush(QPalette::Base);
    const QRect client = viewport()->rect();
    painter.fillRect(client, brush);
    // In ruled mode the background itself carries 16 lines, so the ruling continues below the last
    // item.
    if (gridMode != 2) return;
    painter.setPen(QPen(QColor::fromRgb(kGridColour), 1));
    const int height = usedItemHeight();
    for (int i = 1; i <= kRuledBackgroundLines; ++i)
        painter.drawLine(client.left(), i * height - 1, client.right(), i * height - 1);
}

void CListBoxEx::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    eraseBackground(painter);
    const QRegion& region = event->region();
    const QRect bounds = region.boundingRect();
    const bool active = hasFocus();
    bool outside = false;
    // The loop starts from the row at the top of the dirty area; the max with 0 covers an empty
    // list, where ItemFromPoint answers -1.
    for (int row = std::max(0, ItemFromPoint(bounds.topLeft(), outside)); row < count(); ++row) {
        const QRect rect = GetItemRect(row);
        // Rows lie in order, so the first one below the dirty area ends the loop.
        if (rect.top() > bounds.bottom()) break;
        if (!region.intersects(rect)) continue;
        const auto pending = pendingActions_.find(row);
        ListItemDraw item;
        item.index = row;
        item.rect = rect;
        // A row with no recorded change is drawn entire.
        item.action = pending == pendingActions_.end() ? ListItemDraw::DrawEntire : pending->second;
        item.selected = this->item(row)->isSelected();
        item.focused = active && row == currentRow();
        item.disabled = !isEnabled();
        item.itemData = GetItemData(row);
        // save and restore keep a DrawItem override from carrying its pen, font or clip into the
        // next row.
        painter.save();
        DrawItem(painter, item);
        painter.restore();
    }
    // All pending marks are dropped after each paint, including those of rows outside the dirty
    // area, so a change is reported at most once.
    pendingActions_.clear();
}

bool CListBoxEx::event(QEvent* event) {
    const QEvent::Type type = event->type();
    // Unless keysAllowed is set, key presses, releases and shortcut overrides are accepted here
    // and never reach QListWidget, so the keyboard cannot move the selection.
    if (!keysAllowed && (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride)) {
        event->accept();
        return true;
    }
    return QListWidget::event(event);
}

bool CListBoxEx::viewportEvent(QEvent* event) {
    switch (event->type()) {
        // The list does its own hover highlighting and repaints only what it must.
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::HoverLeave:
            return true;
        case QEvent::Leave:
            // Leave only clears the hover state and is still passed on to QListWidget.
            mouseLeft();
            break;
        default:
            break;
    }
    return QListWidget::viewportEvent(event);
}

void CListBoxEx::mouseMoveEvent(QMouseEvent* event) {
    pointer_ = event->position().toPoint();
    pointerInside_ = true;
    trackHover(pointer_);
    QListWidget::mouseMoveEvent(event);
}

void CListBoxEx::trackHover(QPoint point) {
    bool outside = false;
    const int found = ItemFromPoint(point, outside);
    // Leaving the items clears hoverIndex but keeps lastHover, so coming back to the same item
    // repaints nothing.
    if (outside) {
        hoverIndex = -1;
        return;
    }
    hoverIndex = found;
    const QRect rect = GetItemRect(found);
    // Moving onto a new item takes the keyboard focus and repaints only the new and previous rows.
    // That focus is what later lets focusOutEvent close a drop-down parent.
    if (rect.contains(point)) {
        if (found == lastHover) return;
        setFocus(Qt::MouseFocusReason);
        viewport()->update(rect);
        if (isItem(lastHover)) viewport()->update(GetItemRect(lastHover));
        lastHover = hoverIndex;
        belowItems = false;
        return;
    }
    // The whole viewport is repainted once, on the first move into this case, and lastHover is
    // reset so the next item entered counts as new.
    if (!belowItems) {
        belowItems = true;
        viewport()->update();
    }
    lastHover = -1;
}

void CListBoxEx::mouseLeft() {
    pointerInside_ = false;
    // Only the last hovered row is repainted, to remove its highlight.
    if (isItem(hoverIndex)) viewport()->update(GetItemRect(hoverIndex));
    hoverIndex = -1;
}

void CListBoxEx::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Mouse presses are accepted even when ignored, so they never propagate to the parent widget.
    if (mouseDisabled || event->button() != Qt::LeftButton) return;
    // The reported index is the hovered row, not one recomputed from the press position. Row 65535
    // is never reported because that value means no item.
    if (isItem(hoverIndex) && hoverIndex != kNoItem16)
        platform::postMessage(parentWidget(), msg::kListLeftDown, hoverIndex, platform::handleOf(this));
    QListWidget::mousePressEvent(event);
}

void CListBoxEx::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (mouseDisabled) return;
    // Right-button releases never reach the base handler; with rightClickOff set, its default,
    // they do nothing.
    if (event->button() == Qt::RightButton) {
        if (!rightClickOff) rightClicked();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (isItem(hoverIndex) && hoverIndex != kNoItem16)
        platform::postMessage(parentWidget(), msg::kListLeftUp, hoverIndex, platform::handleOf(this));
    QListWidget::mouseReleaseEvent(event);
}

void CListBoxEx::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    // Double clicks with any button but the left are swallowed.
    if (mouseDisabled || event->button() != Qt::LeftButton) return;
    QListWidget::mouseDoubleClickEvent(event);
}

// Without an item under the mouse there is nothing to select or report: an
// index of -1 would only send the receiver looking for an item that is not there.
void CListBoxEx::rightClicked() {
    if (!isItem(hoverIndex)) return;
    const int index = hoverIndex;
    // The right-clicked item becomes the selection before anyone is told.
    SetCurSel(index);
    // A notify window receives the item data and gets nothing when that data reads -1. Without a
    // notify window, the parent receives the index with 0.
    if (notifyWindow) {
        const std::int64_t value = GetItemData(index);
        if (value != -1) platform::postMessage(notifyWindow, msg::kListRightClick, index, value);
        return;
    }
    platform::postMessage(parentWidget(), msg::kListRightClick, index, 0);
}

void CListBoxEx::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // Rows both gaining and losing selection are marked, so FillItem can paint one highlight and
    // clear the other.
    for (const QModelIndex& index : selected.indexes()) pendingActions_[index.row()] |= ListItemDraw::SelectChange;
    for (const QModelIndex& index : deselected.indexes()) pendingActions_[index.row()] |= ListItemDraw::SelectChange;
    QListWidget::selectionChanged(selected, deselected);
}

void CListBoxEx::redrawFocus() {
    const int row = currentRow();
    if (!isItem(row)) return;
    // The mark lets FillItem repaint the current row in the focus colours on the coming paint.
    pendingActions_[row] |= ListItemDraw::FocusChange;
    viewport()->update(GetItemRect(row));
}

void CListBoxEx::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    redrawFocus();
}

void CListBoxEx::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    redrawFocus();
    // A pop-up menu borrows the focus only while it is open.
    if (!keepParent && event->reason() != Qt::PopupFocusReason) closeParent();
}

void CListBoxEx::closeParent() {
    QWidget* parent = parentWidget();
    if (parent == nullptr) return;
    // Hiding first makes the parent disappear even if it refuses the close; a parent that is
    // already hidden is only asked to close.
    if (!parent->isHidden()) parent->hide();
    parent->close();
}

}  // namespace zr::skin
