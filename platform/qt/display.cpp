#include "platform/qt/display.hpp"

#include "platform/environment.hpp"

namespace zr::platform {

bool displayAvailable() {
    return environmentSet("QT_QPA_PLATFORM") || environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY");
}

}  // namespace zr::platform
