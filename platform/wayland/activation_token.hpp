#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zr::platform::wayland {

// An xdg-activation token from the compositor of $WAYLAND_DISPLAY, for
// another program's window to come to the front with: the receiver hands
// it to the compositor with its own surface. The token names the desktop
// entry `appId` of the program it is for. Nothing when no compositor
// answers or it offers no activation; the compositor decides what the
// token allows (focus at once, or only a request for attention).
std::optional<std::string> requestActivationToken(std::string_view appId);

}  // namespace zr::platform::wayland
