/*
 * Asks the Wayland compositor for an xdg-activation token over a short-lived connection. A first
 * round trip lets announced bind the activation global. A token object is then given the app id
 * and committed. A second round trip brings tokenDone, which writes the token into the local
 * result. The unique_ptr deleters release every object on each early return.
 */
#include "platform/wayland/activation_token.hpp"

#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstring>
#include <memory>

namespace zr::platform::wayland {
namespace {

struct DisplayClose {
    void operator()(wl_display* display) const { wl_display_disconnect(display); }
};
struct RegistryDestroy {
    void operator()(wl_registry* registry) const { wl_registry_destroy(registry); }
};
struct ActivationDestroy {
    void operator()(xdg_activation_v1* activation) const { xdg_activation_v1_destroy(activation); }
};
struct TokenDestroy {
    void operator()(xdg_activation_token_v1* token) const { xdg_activation_token_v1_destroy(token); }
};

void announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    // data points at the activation unique_ptr in requestActivationToken, and only the first
    // activation global that is announced gets bound, at version 1.
    auto& activation = *static_cast<std::unique_ptr<xdg_activation_v1, ActivationDestroy>*>(data);
    if (!activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation.reset(static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1)));
}
// The connection lasts only two round trips, so a global that is withdrawn needs no handling.
void withdrawn(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistryListener{announced, withdrawn};

// data points at requestActivationToken's result, and this is the only place that fills it.
void tokenDone(void* data, xdg_activation_token_v1*, const char* token) {
    *static_cast<std::optional<std::string>*>(data) = std::string(token);
}
constexpr xdg_activation_token_v1_listener kTokenListener{tokenDone};

}  // namespace

std::optional<std::string> requestActivationToken(std::string_view appId) {
    // The display is declared first so that it is destroyed last, after the token, registry and
    // activation proxies made on it.
    const std::unique_ptr<wl_display, DisplayClose> display(wl_display_connect(nullptr));
    if (!display) return std::nullopt;
    std::unique_ptr<xdg_activation_v1, ActivationDestroy> activation;
    const std::unique_ptr<wl_registry, RegistryDestroy> registry(wl_display_get_registry(display.get()));
    wl_registry_add_listener(registry.get(), &kRegistryListener, &activation);
    // The first round trip delivers the registry's globals; without an activation global there is
    // nothing to ask for.
    if (wl_display_roundtrip(display.get()) < 0 || !activation) return std::nullopt;

    std::optional<std::string> result;
    const std::unique_ptr<xdg_activation_token_v1, TokenDestroy> token(
        xdg_activation_v1_get_activation_token(activation.get()));
    xdg_activation_token_v1_add_listener(token.get(), &kTokenListener, &result);
    // The string_view need not end in a NUL, so a temporary std::string supplies one; it lives
    // until the call returns.
    xdg_activation_token_v1_set_app_id(token.get(), std::string(appId).c_str());
    xdg_activation_token_v1_commit(token.get());
    // The compositor answers the commit before the round trip's own reply.
    if (wl_display_roundtrip(display.get()) < 0) return std::nullopt;
    // result stays empty when the round trip ends without a done event for the token.
    return result;
}

}  // namespace zr::platform::wayland
