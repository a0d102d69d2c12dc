#pragma once

#include <filesystem>

namespace zr::tray {

// "Open ZR440 Settings": starts Config from the program folder, or brings the
// running one to the front, minimised or on another workspace. The session
// decides how: on Wayland the compositor lets a window take the front only
// with an activation token, which goes to Config (in its environment when
// it starts, with the request when it runs); an X11 window manager moves
// the window on a request of the tray acting for the user.
void OpenConfig(const std::filesystem::path& programFolder);

}  // namespace zr::tray
