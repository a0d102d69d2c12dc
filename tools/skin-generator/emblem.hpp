#pragma once

#include <QImage>

namespace zr::skingen {

// The emblem of the suite: a lantern flame glowing in a key cap.
// The application icon shows it whole on a graphite tile.
QImage applicationIcon(int size);
// The tray icon keeps only what still reads at 16 to 24 pixels: the flame
// on a dark tile with a red rim.
QImage trayIcon(int size);

}  // namespace zr::skingen
