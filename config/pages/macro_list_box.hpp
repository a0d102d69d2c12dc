#pragma once

#include "config/skin/list_box_ex.hpp"
#include "core/config_record.hpp"

#include <QString>

#include <cstdint>

namespace zr::config {

// The event list of the macro editor: one line per event, its key name and
// its delay in milliseconds in two columns, behind a red arrow for a press
// or a green one for a release. A double click tells the editor the line and
// the column (9536: line, 1 for the delay column, 0 for the key column).
class CMacroListBox : public skin::CListBoxEx {
public:
    static constexpr int kControlId = 4114;
    static constexpr std::int64_t kPressIcon = 131;
    static constexpr std::int64_t kReleaseIcon = 132;
    static constexpr int kIconLeft = 15;
    static constexpr int kKeyColumn = 45;
    static constexpr int kDelayColumn = 145;
    // Clicks right of this x are in the delay column.
    static constexpr int kColumnBorder = 100;

    // Black, with white text and a blue selection, 25 pixels a line.
    explicit CMacroListBox(QWidget* parent = nullptr,
                           std::filesystem::path programFolder = platform::programFolder());

    // The line of an event: its name in 14 characters, a comma, its delay in
    // milliseconds in 6 ("%-14s,%-6d").
    static QString LineText(const QString& name, std::uint16_t delay);
    static std::int64_t IconOf(const MacroEvent& event) { return event.action == 0 ? kPressIcon : kReleaseIcon; }

    void DrawItem(QPainter& painter, const skin::ListItemDraw& item) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Enter asks for the selected line's key, F2 for its delay, as a double
    // click on that column does.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zr::config
