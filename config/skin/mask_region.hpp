#pragma once

#include <QImage>
#include <QRegion>

#include <optional>

namespace zr::skin {

// The shape a mask picture describes: every pixel that is not pure white
// (red, green and blue all 255) is inside. Nothing when the mask has no picture.
std::optional<QRegion> RegionFromMask(const QImage& mask);

}  // namespace zr::skin
