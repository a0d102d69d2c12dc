#pragma once

#include <QDir>

namespace zr::skingen {

// Each writer draws its pictures into the program folder and returns false,
// with a message on standard error, when a file cannot be written.

// The skinned windows: their pictures under "skins/", "Skins.xml",
// "Buttons.xml" and "Keyboard.ini".
bool writeWindowSkins(const QDir& programFolder);
// The drop-down menu pictures under "skins/Menu/".
bool writeMenuPictures(const QDir& programFolder);
// The pictures of the on-screen display under "OSD/".
bool writeOsdPictures(const QDir& programFolder);
// The arrow icons of the macro list and the application and tray icons.
bool writeIcons(const QDir& programFolder);
// The application icon at the sizes of the hicolor icon theme.
bool writeThemeIcons(const QDir& iconFolder);

}  // namespace zr::skingen
