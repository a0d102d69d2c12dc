// Any bytes as a mask picture: whatever the decoder makes of them, the shape
// built from it lies within the picture.
#include "config/skin/mask_region.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Pictures of a megabyte at most keep each run short; the shape
    // rules do not depend on the size.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(1);
    const QImage mask = reader.read();
    const auto region = zr::skin::RegionFromMask(mask);
    if (mask.isNull() != !region.has_value()) std::abort();
    if (region && !mask.rect().contains(region->boundingRect()) && !region->isEmpty()) std::abort();
    return 0;
}
