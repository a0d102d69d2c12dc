#include "config/skin/mask_region.hpp"

#include <QRect>

#include <vector>

namespace zr::skin {
namespace {

// Rectangles are gathered in blocks and each block is joined to the result
// at once; joining row by row would make thousands of small unions.
constexpr std::size_t kRectanglesPerBlock = 2000;

bool isWhite(QRgb pixel) { return (pixel & 0x00FFFFFFu) == 0x00FFFFFFu; }

void joinBlock(QRegion& result, std::vector<QRect>& block) {
    if (block.empty()) return;
    QRegion part;
    part.setRects(block.data(), static_cast<int>(block.size()));
    result += part;
    block.clear();
}

}  // namespace

std::optional<QRegion> RegionFromMask(const QImage& mask) {
    if (mask.isNull()) return std::nullopt;
    const QImage pixels = mask.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull()) return std::nullopt;

    QRegion result;
    std::vector<QRect> block;
    block.reserve(kRectanglesPerBlock);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int x = 0;
        while (x < pixels.width()) {
            if (isWhite(line[x])) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < pixels.width() && !isWhite(line[x])) ++x;
            block.emplace_back(start, y, x - start, 1);
            if (block.size() == kRectanglesPerBlock) joinBlock(result, block);
        }
    }
    joinBlock(result, block);
    return result;
}

}  // namespace zr::skin
