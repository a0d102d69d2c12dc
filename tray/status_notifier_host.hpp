#pragma once

namespace zr::tray {

// Whether the session bus has a StatusNotifierWatcher with a host, the panel
// side of a D-Bus tray (KDE Plasma, swaybar, waybar, Xfce, the AppIndicator
// extension of GNOME). Qt's status icon chooses the same way: an item on
// D-Bus with one, an XEmbed icon without.
bool statusNotifierHostPresent();

}  // namespace zr::tray
