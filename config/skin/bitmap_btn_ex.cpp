#include "config/skin/bitmap_btn_ex.hpp"

#include "config/skin/skin_image.hpp"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>

namespace zr::skin {

void AddLight(QImage& canvas, const QImage& lit, int alpha) {
    QPainter painter(&canvas);
    QImage scratch;
    PaintLight(painter, canvas.rect(), lit, alpha, scratch);
}

// Dimming the lit picture first and then adding it keeps the sum saturating
// at white; adding at partial opacity would mix the saturated sum back with
// what lay under it. The dimming goes through a table, exact to the integer
// blend and without a division per channel.
void PaintLight(QPainter& painter, const QRect& area, const QImage& lit, int alpha, QImage& scratch) {
    const QRect part = area & lit.rect();
    if (lit.isNull() || alpha <= 0 || part.isEmpty()) return;
    alpha = std::min(alpha, 255);
    std::array<std::uint8_t, 256> dimmed{};
    for (int value = 0; value < 256; ++value) dimmed[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(value * alpha / 255);
    const QImage source = lit.format() == QImage::Format_RGB32 ? lit : lit.copy(part).convertToFormat(QImage::Format_RGB32);
    const QPoint from = lit.format() == QImage::Format_RGB32 ? part.topLeft() : QPoint(0, 0);
    if (scratch.size() != part.size()) scratch = QImage(part.size(), QImage::Format_RGB32);
    const auto dim = [&](QRgb pixel, int shift) { return static_cast<QRgb>(dimmed[(pixel >> shift) & 0xFF]) << shift; };
    for (int y = 0; y < part.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(from.y() + y)) + from.x();
        auto* out = reinterpret_cast<QRgb*>(scratch.scanLine(y));
        for (int x = 0; x < part.width(); ++x) out[x] = 0xFF000000u | dim(in[x], 16) | dim(in[x], 8) | dim(in[x], 0);
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.drawImage(part.topLeft(), scratch);
    painter.restore();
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
