#pragma once

namespace zr::platform {

// Whether a Qt program can open windows here: a platform is named, or an X
// or Wayland display is. Without one Qt would abort at start; the programs
// say so on standard error and end instead.
bool displayAvailable();

}  // namespace zr::platform
