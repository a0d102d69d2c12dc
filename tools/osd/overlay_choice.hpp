#pragma once

#include "platform/wayland/layer_overlay.hpp"
#include "tools/osd/overlay.hpp"

#include <functional>
#include <memory>

namespace zr::osd {

// How the session shows the pictures: in the overlay layer of a Wayland
// compositor with the layer shell; else in a window of Qt's, an X11 one
// wherever an X server runs (X11 sessions, and XWayland where the compositor
// has no layer shell, as on GNOME).
enum class OverlayKind { LayerShell, Window };

struct OverlayPlan {
    OverlayKind kind = OverlayKind::Window;
    std::unique_ptr<platform::wayland::LayerOverlay> layer;
};

// Chooses before Qt starts, and names the Qt platform to match: none that
// opens a window when the layer shell draws, the X11 one for XWayland.
OverlayPlan planOverlay();

// The overlay of the plan, once Qt runs; says under ZR440_DEBUG which it is.
// `whenLost` runs when the compositor goes away.
std::unique_ptr<Overlay> makeOverlay(OverlayPlan plan, std::function<void()> whenLost);

}  // namespace zr::osd
