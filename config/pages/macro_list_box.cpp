/*
 * Shows the macro's events as a two-column owner-drawn list: key name and delay in milliseconds.
 * Each line's text keeps both columns joined at a comma, and DrawItem splits it again.
 * Double-clicks and the Enter and F2 keys post kMacroLineDoubleClick to the parent window. The
 * message carries the row and a column flag, 1 for the delay column, which the macro editor uses
 * to choose between the key chooser and the delay popup.
 */
#include "config/pages/macro_list_box.hpp"

#include "config/skin/control_messages.hpp"
#include "platform/qt/message_event.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zr::config {
namespace {

constexpr int kLineHeight = 25;
constexpr QRgb kSelection = 0x063978;  // RGB(6, 57, 120)
constexpr QRgb kWhite = 0xFFFFFF;
constexpr int kColumnGap = 4;

// One column of a line: single-line, vertically centred, cut with an ellipsis.
void drawColumn(QPainter& painter, const QString& text, const QRect& rect) {
    // Text too wide for its column is cut at the right with an ellipsis.
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width(), Qt::TextSingleLine);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

}  // namespace

CMacroListBox::CMacroListBox(QWidget* parent, std::filesystem::path programFolder)
    : CListBoxEx(parent, std::move(programFolder)) {
    setObjectName(QStringLiteral("LIST_MACRO"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);  // every line is itemHeight high
    gridMode = 1;
    selectionMode = true;
    keepParent = true;
    itemHeight = kLineHeight;
    highlightColour = kSelection;
    backgroundBrush = QBrush(Qt::black);
    textColour = kWhite;
    highlightTextColour = kWhite;
}

// The name is padded to 14 characters and the delay, turned from 10 ms units into milliseconds, to
// 6; a name "A" with delay 5 gives "A" and 13 spaces, a comma, then "50" and 4 spaces.
QString CMacroListBox::LineText(const QString& name, std::uint16_t delay) {
    return name.leftJustified(14) + u',' + QString::number(int{delay} * 10).leftJustified(6);
}

void CMacroListBox::DrawItem(QPainter& painter, const skin::ListItemDraw& item) {
    const QListWidgetItem* line = this->item(item.index);
    if (line == nullptr) return;
    const QRgb text = FillItem(painter, item);
    const QRect& rect = item.rect;
    // Item data 0 and 1 draw no icon, and neither does an icon size of zero; the icon is centred
    // vertically.
    if (item.itemData != 0 && item.itemData != 1 && iconWidth > 0 && iconHeight > 0) {
        const QImage& icon = Icon(item.itemData);
        const QPoint at(rect.left() + kIconLeft, rect.top() + (rect.height() - iconHeight) / 2);
        if (!icon.isNull()) painter.drawImage(at, icon, QRect(0, 0, iconWidth, iconHeight));
    }
    const QString whole = line->text();
    // The split is at the last comma, so a name that contains a comma stays whole in the key
    // column.
    const qsizetype comma = whole.lastIndexOf(u',');
    const QString name = (comma < 0 ? whole : whole.left(comma)).trimmed();
    const QString delay = comma < 0 ? QString() : whole.mid(comma + 1).trimmed();
    painter.setFont(itemFont);
    painter.setPen(QColor::fromRgb(text));
    // The key column runs from kKeyColumn up to kColumnGap short of kDelayColumn. The delay column
    // takes the rest of the width, never less than zero.
    drawColumn(painter, name, QRect(rect.left() + kKeyColumn, rect.top(), kDelayColumn - kKeyColumn - kColumnGap,
                                    rect.height()));
    drawColumn(painter, delay, QRect(rect.left() + kDelayColumn, rect.top(),
                                     std::max(0, rect.width() - kDelayColumn), rect.height()));
}

void CMacroListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (mouseDisabled || event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const QModelIndex found = indexAt(at);
    if (!found.isValid()) return;
    // The flag is 1 when the click lands right of kColumnBorder, otherwise 0.
    platform::postMessage(parentWidget(), msg::kMacroLineDoubleClick, found.row(), at.x() > kColumnBorder ? 1 : 0);
}

}  // namespace zr::config

namespace zr::config {

void CMacroListBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad flag is ignored, so keypad Enter counts as plain Enter.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Any other key, a modifier, or no current row falls through to the base list handling.
    if (!plain || (!enter && key != Qt::Key_F2) || currentRow() < 0) {
        CListBoxEx::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key posts only once; its repeats are swallowed.
    if (event->isAutoRepeat()) return;
    platform::postMessage(parentWidget(), msg::kMacroLineDoubleClick, currentRow(), key == Qt::Key_F2 ? 1 : 0);
}

}  // namespace zr::config
