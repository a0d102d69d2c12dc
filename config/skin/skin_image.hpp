#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <filesystem>

namespace zr::skin {

// Reads and decodes a BMP, JPEG or PNG picture into `image` (32-bit, 96 dpi,
// the form every skin picture is kept in) and, when asked, gives its size.
// False when the file cannot be read or decoded; `image` then keeps its
// previous picture.
bool LoadSkinImage(const std::filesystem::path& path, QImage& image, QSize* size = nullptr);

// Makes `target` a 32-bit copy of the rectangle of `source`, pixel for pixel;
// parts of the rectangle outside the source are black. Does nothing when
// the source has no picture.
void CutImage(QImage& target, const QImage& source, const QRect& rect);

}  // namespace zr::skin
