#pragma once

#include "config/pages/keyboard_dlg.hpp"
#include "config/skin/bmp_menu.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "core/config_record.hpp"

#include <QPainter>
#include <QWidget>

namespace zr::config {

// A page of the main window that shows its skinned background and nothing
// else yet.
class SkinnedPage : public QWidget {
public:
    SkinnedPage(const skin::SkinDocuments& documents, QStringView section, QWidget* parent)
        : QWidget(parent), skin_(skin::SkinWindow(*this, documents, section, skin::Shape::None)) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, skin_.normal); }

private:
    skin::WindowSkin skin_;
};

// Stands for the macro page (section "MACRO_MANAGE") with the calls the main
// window makes on it, until CMacroManageDlg takes its place.
class MacroPagePlaceholder : public SkinnedPage {
public:
    MacroPagePlaceholder(const skin::SkinDocuments& documents, skin::MenuSlot&, QWidget* parent)
        : SkinnedPage(documents, u"MACRO_MANAGE", parent) {}

    // The current group of the working copy; the page refreshes when it is
    // another group than before or when `force` is set.
    void SetGroup(GroupBlock*, bool) {}
    // Game mode enables the 17 G-key buttons.
    void SetGameMode(bool) {}
};

}  // namespace zr::config
