#include "tray/open_config.hpp"

#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "platform/launch.hpp"
#include "platform/wayland/activation_token.hpp"
#include "platform/x11_window_activation.hpp"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zr::tray {
namespace {

std::optional<std::string> activationToken() {
    if (std::getenv("WAYLAND_DISPLAY") == nullptr) return std::nullopt;
    return platform::wayland::requestActivationToken(names::kDesktopEntryConfig);
}

void bringToFront(const std::optional<std::string>& token) {
    const bool withToken =
        token && platform::sendCopyData(names::kTitleConfig, msg::kRestoreWithToken,
                                        {reinterpret_cast<const std::uint8_t*>(token->data()), token->size()});
    if (!withToken) platform::post(names::kTitleConfig, msg::kSysCommand, msg::kRestore, 0);
    // Config under X11 or XWayland: its window manager is asked as well,
    // since it refuses a window that asks for the focus itself long after
    // the user last touched it.
    platform::activateX11Window(names::kTitleConfig);
}

}  // namespace

void OpenConfig(const std::filesystem::path& programFolder) {
    const std::optional<std::string> token = activationToken();
    if (platform::titlePresent(names::kTitleConfig)) {
        bringToFront(token);
        return;
    }
    std::vector<std::string> environment;
    if (token) environment.push_back("XDG_ACTIVATION_TOKEN=" + *token);
    platform::startDetached(programFolder / std::string(names::kExeConfig), environment);
}

}  // namespace zr::tray
