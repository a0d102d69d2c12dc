// Profiles that follow the window in front under a Wayland compositor with
// foreign-toplevel management (sway): a native Wayland window and an X11 one
// under XWayland take the focus in turn, and the virtual keyboard and the
// settings file follow both ways.
#include "core/config_files.hpp"
#include "core/settings_file.hpp"
#include "platform/folders.hpp"
#include "support/report_log.hpp"
#include "support/temp_folder.hpp"
#include "support/wait_until.hpp"
#include "support/wayland_session.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace zr {
namespace {

namespace fs = std::filesystem;
using test::profilesSent;
using test::waitUntil;

TEST(AutoProfileWaylandJourney, TheKeyboardFollowsNativeAndXWaylandWindowsBothWays) {
    if (const auto why = test::WaylandSession::unavailable()) GTEST_SKIP() << *why;
    test::TempEnvironment environment;
    test::WaylandSession session(environment);
    ASSERT_TRUE(session.running()) << session.error();
    const fs::path programs = session.programFolder();
    const fs::path log = environment.folder() / "reports.log";

    // A native window known by its app id, and a Wine game's X11 window whose
    // class the compositor gives as its app id.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"auto", "add", "racer", "2"}, {"auto", "add", "shooter.exe", "3"}, {"auto", "on"}})
        ASSERT_EQ(session.run(programs / "zr440ctl", command).code, 0);

    const auto hid = session.start(programs / "Hid");
    ASSERT_TRUE(waitUntil([&] { return fs::exists(session.runtimeFolder() / "zr440/hid-bus"); }));
    // The keyboard plugs in; the service starts the tray, which follows the focus.
    const auto keyboard = session.start(
        programs / "zr440-vkbd", {"--memory", (environment.folder() / "memory.bin").string(), "--log", log.string()}, true);
    ASSERT_TRUE(waitUntil([&] { return readDevicePlug(platform::settingsFile()) == 1; }));

    const auto racer =
        session.start("/usr/bin/env", {"QT_QPA_PLATFORM=wayland", session.reachable(ZR_APP_ID_WINDOW), "racer", "Racer"});
    ASSERT_TRUE(waitUntil([&] { return profilesSent(log) == std::vector<int>{1}; }, 30'000))
        << session.swaymsg({"-t", "get_tree"});
    const auto shooter = session.start(session.reachable(ZR_TEST_WINDOW), {"shooter.exe", "Shooter"});
    ASSERT_TRUE(waitUntil([&] { return profilesSent(log) == std::vector<int>{1, 2}; }, 30'000));
    EXPECT_TRUE(waitUntil([] { return importConfiguration(platform::settingsFile()).groupId == 2; }));

    // Back to the native window: the profile follows it back.
    session.swaymsg({"[app_id=racer] focus"});
    ASSERT_TRUE(waitUntil([&] { return profilesSent(log) == std::vector<int>{1, 2, 1}; }));
    EXPECT_TRUE(waitUntil([] { return importConfiguration(platform::settingsFile()).groupId == 1; }));
}

}  // namespace
}  // namespace zr
