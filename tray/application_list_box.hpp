#pragma once

#include "config/skin/list_box_ex.hpp"

#include <QIcon>
#include <QString>

#include <vector>

namespace zr::tray {

// A skinned list of applications: each row the application's icon from the
// desktop's icon theme (an empty place when the theme has none), its name,
// and a note at the right edge (the profile a rule gives it).
class ApplicationListBox final : public skin::CListBoxEx {
public:
    explicit ApplicationListBox(QWidget* parent = nullptr);

    void clearRows();
    void addRow(const QString& application, const QString& note = {});
    QString application(int row) const;
    QString note(int row) const;

    void DrawItem(QPainter& painter, const skin::ListItemDraw& item) override;

private:
    struct Row {
        QIcon icon;
        QString note;
    };
    std::vector<Row> rows_;
};

// The theme's icon of an application: its name in lower case, without a
// Windows program's ".exe".
QIcon applicationIcon(const QString& application);

}  // namespace zr::tray
