/*
 * Shows a list of applications, each row with a theme icon, the name and a right-aligned note. The
 * names live in the underlying list widget's entries, while `rows_` holds each row's icon and note
 * at the same index. `clearRows` and `addRow` change both together so the indices stay matched.
 * `DrawItem` paints a row from both sources, and skips any index that `rows_` lacks.
 */
#include "tray/application_list_box.hpp"

#include <QPainter>

namespace zr::tray {
namespace {

constexpr int kRowHeight = 24;
constexpr int kIconSize = 16;
constexpr int kIconLeft = 6;
// The name starts 30 px from the row's left edge (6 + 16 + 8), which leaves 8 px after the icon.
constexpr int kTextLeft = kIconLeft + kIconSize + 8;
constexpr int kNoteRight = 8;

}  // namespace

// Lower-casing comes before the suffix test, so "Firefox.EXE" becomes "firefox.exe" and then
// "firefox". A name the theme lacks yields a null icon.
QIcon applicationIcon(const QString& application) {
    QString name = application.toLower();
    if (name.endsWith(u".exe")) name.chop(4);
    return QIcon::fromTheme(name);
}

ApplicationListBox::ApplicationListBox(QWidget* parent) : CListBoxEx(parent) {
    itemHeight = kRowHeight;
    gridMode = 2;
    selectionMode = true;
    keepParent = true;
    textColour = 0xDADCE2;
    highlightTextColour = 0xFFFFFF;
    highlightColour = 0x3A2430;
    backgroundBrush = QBrush(QColor(0x15, 0x16, 0x1A));
    itemFont.setPixelSize(13);
}

void ApplicationListBox::clearRows() {
    clear();
    rows_.clear();
}

// The icon and note are appended before the entry, so `rows_` has one more element than before by
// the time `AddString` returns the new index.
void ApplicationListBox::addRow(const QString& application, const QString& note) {
    rows_.push_back({applicationIcon(application), note});
    SetItemData(AddString(application), 1);
}

QString ApplicationListBox::application(int row) const {
    const QListWidgetItem* entry = item(row);
    // An out-of-range row, such as -1 when nothing is selected, gives an empty name.
    return entry == nullptr ? QString() : entry->text();
}

QString ApplicationListBox::note(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < rows_.size() ? rows_[static_cast<std::size_t>(row)].note
                                                                      : QString();
}

void ApplicationListBox::DrawItem(QPainter& painter, const skin::ListItemDraw& item) {
    // An entry with no matching `rows_` element is left unpainted.
    if (item.index < 0 || static_cast<std::size_t>(item.index) >= rows_.size()) return;
    const Row& row = rows_[static_cast<std::size_t>(item.index)];
    // `FillItem` paints the row's background, and the colour it returns is used for both texts.
    const QRgb text = FillItem(painter, item);
    const QRect& rect = item.rect;
    // A null icon leaves its space blank, so every name still starts at `kTextLeft`.
    if (!row.icon.isNull())
        row.icon.paint(&painter, QRect(rect.left() + kIconLeft, rect.center().y() - kIconSize / 2, kIconSize, kIconSize));
    painter.setFont(itemFont);
    painter.setPen(QColor::fromRgb(text));
    const QRect textRect = rect.adjusted(kTextLeft, 0, -kNoteRight, 0);
    painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, row.note);
    // The note is drawn first, and the name is elided into what remains. For a 200 px text area
    // and a 50 px note, the name gets 200 - 58 = 142 px.
    const int noteWidth = row.note.isEmpty() ? 0 : painter.fontMetrics().horizontalAdvance(row.note) + kNoteRight;
    const QString name = painter.fontMetrics().elidedText(this->item(item.index)->text(), Qt::ElideRight,
                                                          textRect.width() - noteWidth);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    // The grid is drawn last, over the row's contents.
    DrawGrid(painter, rect);
}

}  // namespace zr::tray
