#pragma once

#include "config/skin/bitmap_btn_ex.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace zr::preview {

// A window skinned from one section the way the program skins its windows:
// captions painted into its backgrounds, then one button per control of the
// button document. The keyboard picture also gets its 104 key buttons with
// their light at `lightLevel`. A window with a parent is a page: it has no
// shape of its own.
class PreviewWindow : public QWidget {
public:
    PreviewWindow(const skin::SkinDocuments& documents, const QString& section, int lightLevel,
                  QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createControls(const skin::SkinDocuments& documents, const QString& section, const QStringList& keys);
    void createKeys(const skin::SkinDocuments& documents, int lightLevel);

    skin::WindowSkin skin_;
    QImage lit_;
    QImage unlit_;
    std::vector<std::unique_ptr<skin::CBitmapBtnEx>> buttons_;
};

// Places one of the main window's four pages (0 macros, 1 keys, 2 custom
// lighting, 3 effects) and, for pages 1 to 3, the keyboard picture into the
// main window where the program shows them.
void ShowPage(QWidget& mainWindow, const skin::SkinDocuments& documents, int page, int lightLevel);

}  // namespace zr::preview
