// The tray in the headless Wayland session, as a user of sway meets it: the
// item registers with swaybar's watcher, one Activate opens Config under its
// desktop entry's app id, and "Open" brings it back from another workspace
// through an activation token that the compositor honours.
#include "core/names.hpp"
#include "support/temp_folder.hpp"
#include "support/wait_until.hpp"
#include "support/wayland_session.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zr {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;

const std::string kConfigAppId(names::kDesktopEntryConfig);

TEST(WaylandTray, OneActivateOpensConfigAndOpeningAgainBringsItBackFromAnotherWorkspace) {
    if (const auto why = test::WaylandSession::unavailable()) GTEST_SKIP() << *why;
    test::TempEnvironment environment;
    test::WaylandSession session(environment);
    ASSERT_TRUE(session.running()) << session.error();

    const fs::path programs = session.programFolder();
    const auto hid = session.start(programs / "Hid");
    ASSERT_TRUE(waitUntil([&] { return fs::exists(session.runtimeFolder() / "zr440/hid-bus"); }));
    const auto keyboard =
        session.start(programs / "zr440-vkbd", {"--memory", (environment.folder() / "memory.bin").string()}, true);
    std::vector<std::string> items;
    ASSERT_TRUE(waitUntil([&] { return !(items = session.trayItems()).empty(); })) << "lantern's item never registered";
    // The watcher names an item by its bus name and path.
    const std::string item = items.front().substr(0, items.front().find('/'));
    const auto activate = [&] {
        return session.run("dbus-send", {"--session", "--print-reply", "--dest=" + item, "/StatusNotifierItem",
                                         "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0"})
                   .code == 0;
    };

    ASSERT_TRUE(activate());
    const auto config = session.settledWindow(kConfigAppId);
    ASSERT_TRUE(config) << "one Activate opened no Config";
    EXPECT_EQ(config->title, names::kTitleConfig);
    EXPECT_TRUE(config->focused) << "a Config the user just asked for has the focus";

    // The user sends it to another workspace and works on the first. sway
    // only marks a window that asks for the front, unless told to honour
    // the request; without a token there is no request at all.
    session.swaymsg({"[app_id=\"" + kConfigAppId + "\"]", "move", "to", "workspace", "2"});
    session.swaymsg({"workspace", "1"});
    ASSERT_TRUE(waitUntil([&] {
        const auto away = session.window(kConfigAppId);
        return away && !away->visible && !away->focused;
    }));
    session.swaymsg({"focus_on_window_activation", "focus"});
    ASSERT_TRUE(activate());
    EXPECT_TRUE(waitUntil([&] {
        const auto back = session.window(kConfigAppId);
        return back && back->visible && back->focused;
    }, 10'000)) << session.swaymsg({"-t", "get_workspaces"});
}

}  // namespace
}  // namespace zr
