// Any bytes as a mask picture: whatever the decoder makes of them, the shape
// built from it lies within the picture.
#include "config/skin/mask_region.hpp"

#include <QImage>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QImage mask = QImage::fromData(data, static_cast<int>(size));
    const auto region = zr::skin::RegionFromMask(mask);
    if (mask.isNull() != !region.has_value()) std::abort();
    if (region && !mask.rect().contains(region->boundingRect()) && !region->isEmpty()) std::abort();
    return 0;
}
