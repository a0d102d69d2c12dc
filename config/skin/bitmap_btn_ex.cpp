#include "config/skin/bitmap_btn_ex.hpp"

#include "config/skin/skin_image.hpp"

#include <QPainter>

namespace zr::skin {

CBitmapBtnEx::~CBitmapBtnEx() = default;

void CBitmapBtnEx::SetLightPictures(const QImage& lit, const QImage& unlit, const QRect& rect) {
    CutImage(litPicture, lit, rect);
    CutImage(unlitPicture, unlit, rect);
}

bool CBitmapBtnEx::showsLight() const {
    return GetText().isEmpty() && lightLevel > 0 && !checked && hovered() == lightOnHover;
}

void CBitmapBtnEx::DrawItem(QPainter& painter) {
    if (!showsLight()) {
        CBitmapBtn::DrawItem(painter);
        return;
    }
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter on(&canvas);
    if (!unlitPicture.isNull()) on.drawImage(0, 0, unlitPicture);
    on.setOpacity(OverlayAlpha(lightLevel) / 255.0);
    if (!litPicture.isNull()) on.drawImage(0, 0, litPicture);
    on.end();
    drawFinal(painter, canvas);
}

}  // namespace zr::skin
