#include "tools/osd/overlay_choice.hpp"

#include "support/temp_folder.hpp"
#include "support/virtual_x_server.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zr::osd {
namespace {

// Without a compositor that offers the layer shell the pictures go to a Qt
// window: an X11 one wherever an X server runs, since only X11 lets a window
// stay out of the layout and let clicks through; a platform named by the user
// is kept. (The layer shell itself is met in the Wayland session journey.)
TEST(OverlayChoice, WithoutTheLayerShellAnXServerIsPreferred) {
    test::TempEnvironment environment;
    const std::string noCompositor = "zr440-no-compositor-here";
    const struct {
        std::optional<std::string> wayland, x11, platform, platformAfter;
    } cases[] = {
        {std::nullopt, ":5", std::nullopt, std::nullopt},
        {noCompositor, ":5", std::nullopt, "xcb"},
        {noCompositor, ":5", "wayland", "wayland"},
        {noCompositor, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const test::ScopedEnvironment wayland("WAYLAND_DISPLAY", c.wayland);
        const test::ScopedEnvironment x11("DISPLAY", c.x11);
        const test::ScopedEnvironment platform("QT_QPA_PLATFORM", c.platform);
        const OverlayPlan plan = planOverlay();
        EXPECT_EQ(plan.kind, OverlayKind::Window);
        EXPECT_EQ(plan.layer, nullptr);
        const char* chosen = std::getenv("QT_QPA_PLATFORM");
        EXPECT_EQ(chosen ? std::optional<std::string>(chosen) : std::nullopt, c.platformAfter)
            << c.wayland.value_or("-") << " " << c.x11.value_or("-") << " " << c.platform.value_or("-");
    }
}

}  // namespace
}  // namespace zr::osd
