#include "config/skin/bitmap_btn_ex.hpp"

#include "config/skin/skin_image.hpp"

#include <QPainter>

#include <algorithm>

namespace zr::skin {

void AddLight(QImage& canvas, const QImage& lit, int alpha) {
    if (lit.isNull() || alpha <= 0) return;
    alpha = std::min(alpha, 255);
    const QImage light = lit.convertToFormat(QImage::Format_RGB32);
    const int width = std::min(canvas.width(), light.width());
    const int height = std::min(canvas.height(), light.height());
    const auto add = [alpha](int base, int extra) { return std::min(255, base + extra * alpha / 255); };
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(light.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            out[x] = qRgb(add(qRed(out[x]), qRed(in[x])), add(qGreen(out[x]), qGreen(in[x])),
                          add(qBlue(out[x]), qBlue(in[x])));
        }
    }
}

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
    if (!unlitPicture.isNull()) {
        QPainter on(&canvas);
        on.drawImage(0, 0, unlitPicture);
    }
    AddLight(canvas, litPicture, OverlayAlpha(lightLevel));
    drawFinal(painter, canvas);
}

}  // namespace zr::skin
