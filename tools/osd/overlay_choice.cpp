/*
 * Decides before QApplication exists whether pictures go to a Wayland layer-shell surface or to a
 * Qt widget, and builds that overlay once Qt runs. planOverlay sets QT_QPA_PLATFORM, so it must
 * run before QApplication is constructed; its plan carries the open layer connection on to
 * makeOverlay.
 */
#include "tools/osd/overlay_choice.hpp"

#include "core/names.hpp"
#include "platform/debug_output.hpp"
#include "platform/environment.hpp"
#include "tools/osd/layer_shell_overlay.hpp"
#include "tools/osd/widget_overlay.hpp"

#include <QGuiApplication>
#include <QString>

#include <string>
#include <utility>

namespace zr::osd {
namespace {

std::string describe(OverlayKind kind) {
    if (kind == OverlayKind::LayerShell) return "in the compositor's overlay layer (layer shell)";
    // Needs a running QGuiApplication, so only makeOverlay calls it.
    const QString platform = QGuiApplication::platformName();
    if (platform != "xcb") return "in an ordinary window of Qt's " + platform.toStdString() + " platform";
    return uncompositedX11() ? "in an X11 window above the others, shaped by the picture (no compositor)"
                             : "in a translucent X11 window above the others";
}

}  // namespace

OverlayPlan planOverlay() {
    // With no Wayland session the default plan leaves Qt's platform choice alone.
    if (!platform::environmentSet("WAYLAND_DISPLAY")) return {};
    // A failed connect, as with a compositor lacking the layer shell, falls through to XWayland.
    if (auto layer = platform::wayland::LayerOverlay::connect(std::string(names::kTitleOsd))) {
        // Qt only runs the event loop: the pictures never become Qt windows.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return {OverlayKind::LayerShell, std::move(layer)};
    }
    if (!platform::environmentSet("DISPLAY")) return {};
    // An X11 window can stay out of the layout and let clicks through, a Wayland one cannot.
    if (!platform::environmentSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    return {};
}

std::unique_ptr<Overlay> makeOverlay(OverlayPlan plan, std::function<void()> whenLost) {
    if (platform::debugOutputRequested())
        platform::writeStandardError("OSD_PNG: pictures shown " + describe(plan.kind) + "\n");
    // Only a plan holding a layer gets the layer-shell overlay.
    if (plan.layer) return std::make_unique<LayerShellOverlay>(std::move(plan.layer), std::move(whenLost));
    return std::make_unique<WidgetOverlay>();
}

}  // namespace zr::osd
