/*
 * Skins a window: SkinWindow shapes it from the mask picture, loads its backgrounds and sizes it
 * to the normal background. The shape must be set before ClearOutsideShape runs, because clearing
 * reads the window's mask. LoadOverBackground lets a window read its hover background later, and
 * ShowSkinError is the one message box for failures.
 */
#include "config/skin/skin_window.hpp"

#include "config/skin/mask_region.hpp"
#include "config/skin/skin_image.hpp"
#include "platform/qt/display.hpp"

#include <QMessageBox>
#include <QPainter>

namespace zr::skin {

bool SetShapeFromMask(QWidget& window, const std::filesystem::path& maskPath) {
    QImage mask;
    if (!LoadSkinImage(maskPath, mask)) return false;
    const auto region = RegionFromMask(mask);
    if (!region) return false;
    window.setMask(*region);
    return true;
}

WindowSkin SkinWindow(QWidget& window, const SkinDocuments& documents, QStringView section, Shape shape,
                      Backgrounds backgrounds) {
    // Before the window is made on screen: the kind of its picture is chosen then.
    if (window.isWindow() && platform::shapeNeedsTranslucency()) window.setAttribute(Qt::WA_TranslucentBackground);
    // A mask that cannot be read or gives no region shows the message, and skinning goes on with
    // the window unshaped.
    if (shape == Shape::FromMask && !SetShapeFromMask(window, documents.picturePath(section, u"MAIN_MASK")))
        ShowSkinError(&window);

    WindowSkin skin;
    LoadSkinImage(documents.picturePath(section, u"MAIN_NORMAL"), skin.normal);
    ClearOutsideShape(skin.normal, window);
    if (backgrounds == Backgrounds::Both) LoadOverBackground(skin, documents, section);
    // When MAIN_NORMAL could not be read, `normal` stays null and the window gets a size of 0 by
    // 0.
    window.setGeometry(0, 0, skin.normal.width(), skin.normal.height());
    // A window that cannot be resized floats on tiling desktops instead of
    // being stretched over the screen around a picture of fixed size.
    if (window.isWindow()) window.setFixedSize(skin.normal.size());
    window.update();
    return skin;
}

void LoadOverBackground(WindowSkin& skin, const SkinDocuments& documents, QStringView section) {
    LoadSkinImage(documents.picturePath(section, u"MAIN_OVER"), skin.over);
}

void ClearOutsideShape(QImage& picture, const QWidget& window) {
    if (picture.isNull() || !window.testAttribute(Qt::WA_TranslucentBackground) || window.mask().isEmpty()) return;
    // LoadSkinImage gives RGB32, which has no alpha, so the picture is converted to a format that
    // can hold transparent pixels.
    if (!picture.hasAlphaChannel()) picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    // Only the part outside the mask is cleared; the painter finishes when it leaves scope.
    painter.setClipRegion(QRegion(picture.rect()).subtracted(window.mask()));
    painter.fillRect(picture.rect(), Qt::transparent);
}

void ShowSkinError(QWidget* parent, const QString& detail) {
    QMessageBox box(parent);
    box.setText(QStringLiteral("error"));
    box.setInformativeText(detail);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

}  // namespace zr::skin
