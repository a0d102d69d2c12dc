#pragma once

#include <QDir>
#include <QImage>
#include <QString>

namespace zr::skingen {

// Writes a picture to a path relative to the program folder, making its
// folder first; says why on standard error and returns false when it cannot.
// `quality` matters for JPEG only.
bool writePicture(const QDir& programFolder, const QString& relativePath, const QImage& picture,
                  const char* format, int quality = -1);

}  // namespace zr::skingen
