// Key names in a Wayland session follow the keymap of the session's keyboard
// as the compositor hands it out, although XWayland offers an X server too.
#include "support/temp_folder.hpp"
#include "support/wayland_session.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zr {
namespace {

TEST(WaylandSessionKeymap, KeyNamesFollowTheSessionsGermanKeyboard) {
    if (const auto why = test::WaylandSession::unavailable()) GTEST_SKIP() << *why;
    test::TempEnvironment environment;
    test::WaylandSession session(environment, {.width = 1280, .height = 800, .keyboardLayout = "de"});
    ASSERT_TRUE(session.running()) << session.error();
    ASSERT_FALSE(session.display().empty());

    // The keys in the places of the US Y and Z, as a program of the desktop
    // names them and as one does without an X server, where only the
    // compositor can tell the layout.
    const std::string probe = session.reachable(ZR_KEYMAP_PROBE).string();
    const test::Result asStarted = session.run(probe);
    EXPECT_EQ(asStarted.code, 0);
    EXPECT_EQ(asStarted.out, "ZY\n");
    const test::Result withoutX = session.run("env", {"-u", "DISPLAY", "-u", "XKB_DEFAULT_LAYOUT", probe});
    EXPECT_EQ(withoutX.code, 0);
    EXPECT_EQ(withoutX.out, "ZY\n");
}

}  // namespace
}  // namespace zr
