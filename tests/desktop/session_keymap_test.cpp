// Key names in a Wayland session follow the keymap of the session's keyboard
// as the compositor hands it out, although XWayland offers an X server too.
#include "support/temp_folder.hpp"
#include "support/wayland_session.hpp"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(WaylandSessionKeymap, KeyNamesFollowTheSessionsGermanKeyboard) {
    if (const auto why = test::WaylandSession::unavailable()) GTEST_SKIP() << *why;
    test::TempEnvironment environment;
    test::WaylandSession session(environment, {.width = 1280, .height = 800, .keyboardLayout = "de"});
    ASSERT_TRUE(session.running()) << session.error();
    ASSERT_FALSE(session.display().empty());

    const test::Result probe = session.run(session.reachable(ZR_KEYMAP_PROBE));
    EXPECT_EQ(probe.code, 0);
    EXPECT_EQ(probe.out, "ZY\n");  // the keys in the places of the US Y and Z
}

}  // namespace
}  // namespace zr
