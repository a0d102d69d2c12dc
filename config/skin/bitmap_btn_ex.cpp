#include "config/skin/bitmap_btn_ex.hpp"

#include "config/skin/skin_image.hpp"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>

namespace zr::skin {

namespace {

// Red and blue (or green and alpha) of a pixel, each in 16 bits of its own,
// times `alpha` and divided by 255, rounded down: exact for every 8-bit value
// and alpha without a division, and both channels at once.
inline std::uint32_t dimPair(std::uint32_t pair, std::uint32_t alpha) {
    const std::uint32_t product = pair * alpha;
    return ((product + 0x00010001u + ((product >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Two 16-bit lanes of 8-bit sums, each held at 255.
inline std::uint32_t saturatePair(std::uint32_t sum) {
    const std::uint32_t overflow = (sum >> 8) & 0x00010001u;
    return (sum | (overflow * 0xFFu)) & 0x00FF00FFu;
}

void addLightToRow(const QRgb* base, const QRgb* lit, QRgb* out, int count, std::uint32_t alpha) {
    for (int x = 0; x < count; ++x) {
        const std::uint32_t light = lit[x];
        const std::uint32_t under = base[x];
        const std::uint32_t redBlue = saturatePair((under & 0x00FF00FFu) + dimPair(light & 0x00FF00FFu, alpha));
        const std::uint32_t green = saturatePair(((under >> 8) & 0xFFu) + dimPair((light >> 8) & 0xFFu, alpha));
        out[x] = 0xFF000000u | redBlue | (green << 8);
    }
}

const QImage& asRgb32(const QImage& picture, QImage& converted) {
    if (picture.format() == QImage::Format_RGB32) return picture;
    converted = picture.convertToFormat(QImage::Format_RGB32);
    return converted;
}

}  // namespace

void AddLight(QImage& canvas, const QImage& lit, int alpha) {
    if (canvas.format() != QImage::Format_RGB32) canvas = canvas.convertToFormat(QImage::Format_RGB32);
    const QImage base = canvas;
    ComposeLight(canvas, base, lit, canvas.rect(), alpha);
}

// Dimming the lit picture first and then adding it keeps the sum saturating
// at white; adding at partial opacity would mix the saturated sum back with
// what lay under it.
void ComposeLight(QImage& out, const QImage& base, const QImage& lit, const QRect& area, int alpha) {
    const QRect part = area & base.rect();
    if (part.isEmpty()) return;
    QImage baseConverted;
    const QImage& under = asRgb32(base, baseConverted);
    if (out.size() != part.size() || out.format() != QImage::Format_RGB32 || !out.isDetached())
        out = QImage(part.size(), QImage::Format_RGB32);
    QImage litConverted;
    const QImage& light = asRgb32(lit, litConverted);
    const QRect lightPart = part & light.rect();
    const auto strength = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
    for (int y = 0; y < part.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(under.constScanLine(part.y() + y)) + part.x();
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int row = part.y() + y;
        std::copy(in, in + part.width(), to);
        if (strength == 0 || row < lightPart.top() || row > lightPart.bottom()) continue;
        const int from = lightPart.left() - part.x();
        const auto* lightRow = reinterpret_cast<const QRgb*>(light.constScanLine(row)) + lightPart.left();
        addLightToRow(in + from, lightRow, to + from, lightPart.width(), strength);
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
