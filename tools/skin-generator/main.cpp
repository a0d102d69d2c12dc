/*
 * Writes every generated picture set into the program folder given as the first argument, and
 * theme icons into the optional second folder.
 */
#include "tools/skin-generator/generator.hpp"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: zr440-skingen PROGRAM_FOLDER [ICON_THEME_FOLDER]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.absolutePath())) {
        std::fprintf(stderr, "zr440-skingen: cannot create %s\n", argv[1]);
        return 1;
    }
    // Each writer is called before the && so that one failure does not skip the rest; the exit
    // code is 1 if any writer failed and 2 for wrong usage.
    bool written = zr::skingen::writeWindowSkins(folder);
    written = zr::skingen::writeMenuPictures(folder) && written;
    written = zr::skingen::writeOsdPictures(folder) && written;
    written = zr::skingen::writeIcons(folder) && written;
    if (argc == 3) written = zr::skingen::writeThemeIcons(QDir(QString::fromLocal8Bit(argv[2]))) && written;
    return written ? 0 : 1;
}
