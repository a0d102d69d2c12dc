#include "config/skin/skin_image.hpp"

#include <QImageReader>
#include <QString>

namespace zr::skin {
namespace {

// Captions painted into the pictures are sized in points; keeping every
// picture at 96 dpi gives them the same pixel size on every screen.
constexpr int kDotsPerMeter = 3780;

}  // namespace

bool LoadSkinImage(const std::filesystem::path& path, QImage& image, QSize* size) {
    QImageReader reader(QString::fromStdString(path.string()));
    reader.setAutoTransform(false);
    QImage decoded = reader.read();
    if (decoded.isNull()) return false;
    // The decoded picture is let go before its resolution is set, so a
    // picture decoded in the kept form is never copied.
    image = std::move(decoded).convertToFormat(QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    if (size != nullptr) *size = image.size();
    return true;
}

void CutImage(QImage& target, const QImage& source, const QRect& rect) {
    if (source.isNull()) return;
    QImage piece = source.format() == QImage::Format_RGB32 ? source.copy(rect)
                                                           : source.copy(rect).convertToFormat(QImage::Format_RGB32);
    // Outside the source, copy() leaves zero bits; make them opaque black.
    if (!source.rect().contains(rect) && !piece.isNull()) {
        for (int y = 0; y < piece.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(piece.scanLine(y));
            for (int x = 0; x < piece.width(); ++x) line[x] |= 0xFF000000u;
        }
    }
    target = std::move(piece);
}

}  // namespace zr::skin
