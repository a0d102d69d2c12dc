#include "config/skin/skin_window.hpp"

#include "config/skin/mask_region.hpp"
#include "config/skin/skin_image.hpp"

#include <QMessageBox>

namespace zr::skin {

bool SetShapeFromMask(QWidget& window, const std::filesystem::path& maskPath) {
    QImage mask;
    if (!LoadSkinImage(maskPath, mask)) return false;
    const auto region = RegionFromMask(mask);
    if (!region) return false;
    window.setMask(*region);
    return true;
}

WindowSkin SkinWindow(QWidget& window, const SkinDocuments& documents, QStringView section, Shape shape) {
    if (shape == Shape::FromMask && !SetShapeFromMask(window, documents.picturePath(section, u"MAIN_MASK")))
        ShowSkinError(&window);

    WindowSkin skin;
    LoadSkinImage(documents.picturePath(section, u"MAIN_NORMAL"), skin.normal);
    LoadSkinImage(documents.picturePath(section, u"MAIN_OVER"), skin.over);
    window.setGeometry(0, 0, skin.normal.width(), skin.normal.height());
    window.update();
    return skin;
}

void ShowSkinError(QWidget* parent, const QString& detail) {
    QMessageBox box(parent);
    box.setText(QStringLiteral("error"));
    box.setInformativeText(detail);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

}  // namespace zr::skin
