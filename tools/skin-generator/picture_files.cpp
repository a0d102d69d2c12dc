/*
 * Saves one generated picture under the program folder, creating the folders it needs first.
 */
#include "tools/skin-generator/picture_files.hpp"

#include <QFileInfo>

#include <cstdio>

namespace zr::skingen {

bool writePicture(const QDir& programFolder, const QString& relativePath, const QImage& picture,
                  const char* format, int quality) {
    const QString path = programFolder.filePath(relativePath);
    // Qt's mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        std::fprintf(stderr, "zr440-skingen: cannot create the folder of %s\n", qPrintable(path));
        return false;
    }
    if (!picture.save(path, format, quality)) {
        std::fprintf(stderr, "zr440-skingen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace zr::skingen
