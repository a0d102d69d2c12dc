#include "tools/skin-generator/macro_arrows.hpp"

#include "tools/skin-generator/style.hpp"

#include <array>
#include <string_view>

namespace zr::skingen {
namespace {

constexpr int kIcon = 16;
constexpr int kDrawn = 13;

// The arrow pointing down, drawn pixel by pixel so that no edge pixel fades
// into the transparent black.
constexpr std::array<std::string_view, kDrawn> kDownArrow = {
    "....#####....",
    "....#####....",
    "....#####....",
    "....#####....",
    "....#####....",
    "....#####....",
    "#############",
    ".###########.",
    "..#########..",
    "...#######...",
    "....#####....",
    ".....###.....",
    "......#......",
};

bool inside(int x, int y) {
    return x >= 0 && y >= 0 && x < kDrawn && y < kDrawn && kDownArrow[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
}

QColor blend(const QColor& from, const QColor& to, qreal t) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

// Lit from above; pixels on the outline are a shade darker so the arrow
// keeps its shape on the list's blue highlight.
QImage arrow(const QColor& top, const QColor& bottom, bool pointingUp) {
    QImage icon(kIcon, kIcon, QImage::Format_RGB32);
    icon.fill(Qt::black);
    for (int y = 0; y < kDrawn; ++y)
        for (int x = 0; x < kDrawn; ++x) {
            if (!inside(x, y)) continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            const int row = pointingUp ? kDrawn - 1 - y : y;
            const QColor shade = blend(top, bottom, row / qreal(kDrawn - 1));
            icon.setPixelColor(x, row, edge ? shade.darker(125) : shade);
        }
    return icon;
}

}  // namespace

QImage pressedArrow() { return arrow(palette::accentBright, palette::accent, false); }

QImage releasedArrow() { return arrow(palette::positive, palette::positiveDeep, true); }

}  // namespace zr::skingen
