/*
 * Holds the shared drawing helpers: the text font, colour and gradient shortcuts, transparent
 * canvases, and a blur for shadows and glows. blurred splits each premultiplied pixel into its
 * four 8-bit channels. It runs three running-sum box passes over every row, then over every
 * column, and packs the channels back together. paintGlowOf recolours a layer and draws a blurred
 * copy of it.
 */
#include "tools/skin-generator/paint_kit.hpp"

#include "tools/skin-generator/style.hpp"

#include <algorithm>
#include <vector>

namespace zr::skingen {
namespace {

// One box pass over a line of one channel; pixels beyond the ends count as 0.
void boxPass(std::vector<int>& line, int radius) {
    // Keeps a sum over a window of 2r + 1 pixels and slides it one pixel per step, adding the
    // pixel that enters and removing the one that leaves. For r = 1 the line {0, 30, 0} becomes
    // {10, 10, 10}. The integer division truncates, and because pixels beyond the ends count as 0,
    // the ends fade toward transparent.
    const int count = static_cast<int>(line.size());
    const auto at = [&](int i) { return i < 0 || i >= count ? 0 : line[static_cast<std::size_t>(i)]; };
    std::vector<int> out(line.size());
    int sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += at(i);
    for (int i = 0; i < count; ++i) {
        out[static_cast<std::size_t>(i)] = sum / (2 * radius + 1);
        sum += at(i + radius + 1) - at(i - radius);
    }
    line.swap(out);
}

// Blurs the pixels p(0), p(1), ... p(count - 1) of one row or column in place.
template <typename PixelAt>
void blurLine(int count, int radius, PixelAt pixelAt) {
    // These are the bit offsets of alpha, red, green and blue in a QRgb.
    static constexpr int kShifts[4] = {24, 16, 8, 0};
    std::vector<int> line(static_cast<std::size_t>(count));
    std::vector<QRgb> result(static_cast<std::size_t>(count), 0);
    for (const int shift : kShifts) {
        for (int i = 0; i < count; ++i) line[static_cast<std::size_t>(i)] = static_cast<int>((pixelAt(i) >> shift) & 0xFF);
        // Three box passes in a row come close to a Gaussian falloff.
        for (int pass = 0; pass < 3; ++pass) boxPass(line, radius);
        // `result` starts at zero, so each clamped channel can be ORed into its byte.
        for (int i = 0; i < count; ++i)
            result[static_cast<std::size_t>(i)] |= static_cast<QRgb>(std::clamp(line[static_cast<std::size_t>(i)], 0, 255)) << shift;
    }
    for (int i = 0; i < count; ++i) pixelAt(i) = result[static_cast<std::size_t>(i)];
}

}  // namespace

QFont uiFont(qreal pixelSize, QFont::Weight weight, qreal letterSpacing) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(std::clamp(alpha, 0, 255));
    return colour;
}

QLinearGradient verticalGradient(const QRectF& rect, QColor top, QColor bottom) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QImage transparentCanvas(QSize size) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

QImage blurred(const QImage& picture, int radius) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0 || image.isNull()) return image;
    // Halves the radius for each pass, but never below 1. A radius of 16 gives passes of radius 8;
    // a radius of 1 still gives 1.
    const int passRadius = std::max(1, radius / 2);
    const auto at = [&image](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; };
    // pixelAt returns a reference into the scan line, so blurLine writes the rows in place. The
    // columns then blur the already row-blurred image.
    for (int y = 0; y < image.height(); ++y) blurLine(image.width(), passRadius, [&](int x) -> QRgb& { return at(x, y); });
    for (int x = 0; x < image.width(); ++x) blurLine(image.height(), passRadius, [&](int y) -> QRgb& { return at(x, y); });
    return image;
}

void paintGlowOf(QPainter& painter, const QImage& layer, int radius, qreal opacity) {
    QImage halo = layer;
    QPainter onHalo(&halo);
    // SourceIn keeps the layer's alpha but replaces its colour, so the glow has the exact outline
    // of what was drawn.
    onHalo.setCompositionMode(QPainter::CompositionMode_SourceIn);
    onHalo.fillRect(halo.rect(), palette::accentBright);
    onHalo.end();
    painter.save();
    painter.setOpacity(opacity);
    painter.drawImage(0, 0, blurred(halo, radius));
    painter.restore();
}

}  // namespace zr::skingen
