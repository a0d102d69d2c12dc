#include "config/skin/mask_region.hpp"

#include <QRect>

#include <vector>

namespace zr::skin {
namespace {

// Rectangles are gathered in blocks and each block is joined to the result
// at once; joining row by row would make thousands of small unions.
constexpr std::size_t kRectanglesPerBlock = 2000;

bool isWhite(QRgb pixel) { return (pixel & 0x00FFFFFFu) == 0x00FFFFFFu; }

// The runs of pixels inside the shape on one row, as [start, end) pairs.
void runsOfRow(const QRgb* line, int width, std::vector<int>& runs) {
    runs.clear();
    int x = 0;
    while (x < width) {
        if (isWhite(line[x])) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && !isWhite(line[x])) ++x;
        runs.push_back(start);
        runs.push_back(x);
    }
}

void joinBlock(QRegion& result, std::vector<QRect>& block) {
    if (block.empty()) return;
    QRegion part;
    part.setRects(block.data(), static_cast<int>(block.size()));
    result += part;
    block.clear();
}

// One rectangle per run of a band: rows `top` to `top + height - 1`, all alike.
void addBand(const std::vector<int>& runs, int top, int height, QRegion& result, std::vector<QRect>& block) {
    for (std::size_t run = 0; run < runs.size(); run += 2) {
        block.emplace_back(runs[run], top, runs[run + 1] - runs[run], height);
        if (block.size() == kRectanglesPerBlock) joinBlock(result, block);
    }
}

}  // namespace

// Rows alike are kept as one band of rectangles: every clip and every
// repaint of the shaped window works through the region's rectangles, and a
// shape whose outline changes on a few rows only needs a few of them.
std::optional<QRegion> RegionFromMask(const QImage& mask) {
    if (mask.isNull()) return std::nullopt;
    const QImage pixels = mask.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull()) return std::nullopt;

    QRegion result;
    std::vector<QRect> block;
    block.reserve(kRectanglesPerBlock);
    std::vector<int> bandRuns;
    std::vector<int> rowRuns;
    int bandTop = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        runsOfRow(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), pixels.width(), rowRuns);
        if (y > 0 && rowRuns == bandRuns) continue;
        addBand(bandRuns, bandTop, y - bandTop, result, block);
        std::swap(bandRuns, rowRuns);
        bandTop = y;
    }
    addBand(bandRuns, bandTop, pixels.height() - bandTop, result, block);
    joinBlock(result, block);
    return result;
}

}  // namespace zr::skin
