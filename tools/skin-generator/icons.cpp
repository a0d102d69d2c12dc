#include "tools/skin-generator/emblem.hpp"
#include "tools/skin-generator/generator.hpp"
#include "tools/skin-generator/macro_arrows.hpp"
#include "tools/skin-generator/picture_files.hpp"

namespace zr::skingen {

// The resources of the programs sit under "res/" named by their resource
// identifiers: 128 the application icon, 129 the tray icon, 131 and 132
// the arrows of the macro event list.
bool writeIcons(const QDir& programFolder) {
    bool written = writePicture(programFolder, "res/128.png", applicationIcon(256), "PNG");
    written = writePicture(programFolder, "res/129.png", trayIcon(64), "PNG") && written;
    written = writePicture(programFolder, "res/131.bmp", pressedArrow(), "BMP") && written;
    written = writePicture(programFolder, "res/132.bmp", releasedArrow(), "BMP") && written;
    return written;
}

// The application icon for the desktop's icon theme, drawn at each size
// rather than scaled, so the small ones stay sharp.
bool writeThemeIcons(const QDir& iconFolder) {
    bool written = true;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString name = QString("hicolor/%1x%1/apps/zr440.png").arg(size);
        written = writePicture(iconFolder, name, applicationIcon(size), "PNG") && written;
    }
    return written;
}

}  // namespace zr::skingen
