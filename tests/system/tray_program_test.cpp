// lantern as a real program: one instance, its title, its icon in an XEmbed
// notification area under Xvfb and as a StatusNotifierItem on a private
// session bus, and the settings brought to the front under a window manager.
#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "core/settings_file.hpp"
#include "hid/device/bus_client.hpp"
#include "platform/folders.hpp"
#include "tests/support/process.hpp"
#include "tests/support/session_bus.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"
#include "tests/support/wait_until.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

namespace zr {
namespace {

namespace fs = std::filesystem;
// The folder of the built programs, fixed at compile time by ZR_BIN_DIR; every program these tests
// start or copy comes from there.
const fs::path kBin(ZR_BIN_DIR);

// Counts matches that may overlap, because each search starts one character past the previous hit:
// "aaa" holds "aa" twice. Text without the part gives 0.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Qt's offscreen platform offers no notification area. The second start must end with 0 and leave
// the first instance's title in place, and the first instance must report the missing area exactly
// once before it ends.
TEST(TrayProgram, SecondStartEndsAtOnceAndAMissingTrayIsSaidOnce) {
    test::TempEnvironment environment;
    const test::ScopedEnvironment platformName("QT_QPA_PLATFORM", "offscreen");
    test::Process lantern(kBin / "lantern", {}, false, true);
    // The second start below is only a second instance once the first one holds the title, so the
    // test waits for that title first.
    ASSERT_TRUE(test::waitUntil([] { return platform::titlePresent(names::kTitleLantern); }));
    EXPECT_EQ(test::run(kBin / "lantern", {}).code, 0);
    EXPECT_TRUE(platform::titlePresent(names::kTitleLantern));

    // The close message ends the first instance through its title; only then is its whole output
    // complete for the count below.
    ASSERT_TRUE(platform::post(names::kTitleLantern, msg::kClose));
    EXPECT_EQ(lantern.wait(), 0);
    EXPECT_FALSE(platform::titlePresent(names::kTitleLantern));
    EXPECT_EQ(occurrences(lantern.readAll(), "notification area"), 1u);
}

// A program folder of the tray's own, whose Config only notes each start in "started".
void fillProgramFolder(const test::TempFolder& folder) {
    // Copies lantern, Strings.xml and res/129.png so the tray finds them beside itself. Config is
    // a shell script that appends one "started" line per run to a file in its own folder, so the
    // file's content counts the launches.
    for (const char* file : {"lantern", "Strings.xml"}) fs::copy_file(kBin / file, folder / file);
    fs::create_directory(folder / "res");
    fs::copy_file(kBin / "res/129.png", folder / "res/129.png");
    test::writeBytes(folder / "Config", "#!/bin/sh\necho started >> \"$(dirname \"$0\")/started\"\n");
    // owner_all includes the execute bit; without it the tray could not run the script as Config.
    fs::permissions(folder / "Config", fs::perms::owner_all);
}

// The visible X windows of a class, one id a line.
std::string visibleWindows(const std::string& xdotool, const std::string& windowClass) {
    // A search with no visible window of that class prints nothing, so an empty string means "not
    // shown yet".
    return test::run(xdotool, {"search", "--onlyvisible", "--classname", windowClass}).out;
}

// Skips unless Xvfb, xdotool and trayer are all on PATH. trayer supplies the XEmbed panel, and
// lantern's icon shows up as a visible window of class "lantern" inside it.
TEST(TrayProgram, IconSitsInAnXEmbedTrayAndDoubleClickStartsConfig) {
    const auto xdotool = test::findOnPath("xdotool");
    const auto trayer = test::findOnPath("trayer");
    if (!test::onPath("Xvfb") || !xdotool || !trayer) GTEST_SKIP() << "Xvfb, xdotool or trayer missing";
    test::TempEnvironment environment;
    test::VirtualXServer server;
    ASSERT_TRUE(server.display());
    const test::ScopedEnvironment display("DISPLAY", *server.display());
    // Unsetting QT_QPA_PLATFORM lets Qt choose the X display given in DISPLAY instead of an
    // offscreen platform.
    const test::ScopedEnvironment platformName("QT_QPA_PLATFORM", std::nullopt);

    const test::TempFolder folder;
    fillProgramFolder(folder);

    test::Process tray(*trayer, {"--edge", "bottom", "--align", "right", "--width", "10", "--height", "32"});
    // The panel must be visible before lantern starts so the tray finds a notification area at
    // startup.
    ASSERT_TRUE(test::waitUntil([&] { return !visibleWindows(*xdotool, "panel").empty(); }));
    test::Process lantern(folder / "lantern", {});
    std::string icon;
    // The lambda keeps xdotool's last answer in icon; only its first id is used below.
    ASSERT_TRUE(test::waitUntil([&] { return !(icon = visibleWindows(*xdotool, "lantern")).empty(); }));
    icon = icon.substr(0, icon.find('\n'));

    // Moves the pointer to (8, 8) inside the icon and clicks button 1 twice, 60 ms apart, which
    // makes a double click.
    test::run(*xdotool, {"mousemove", "--sync", "--window", icon, "8", "8", "click", "--repeat", "2", "--delay", "60", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return fs::exists(folder / "started"); }));

    ASSERT_TRUE(platform::post(names::kTitleLantern, msg::kClose));
    EXPECT_EQ(lantern.wait(), 0);
}

// The item's D-Bus name and address, as the watcher heard them: "item SERVICE SENDER".
struct TrayItem {
    std::string service;
    // Runs dbus-send through /usr/bin/env against the item's service at /StatusNotifierItem,
    // appends the typed arguments after the member, and returns the printed reply text. A reply to
    // a failed call can be empty.
    std::string send(const std::string& member, const std::vector<std::string>& args = {}) const {
        std::vector<std::string> all{"dbus-send", "--session", "--print-reply", "--dest=" + service, "/StatusNotifierItem",
                                     member};
        all.insert(all.end(), args.begin(), args.end());
        return test::run("/usr/bin/env", all).out;
    }
    std::string property(const std::string& name) const {
        // Properties.Get on the StatusNotifierItem interface. dbus-send prints a string value as
        // `string "..."`, which the tests search for.
        return send("org.freedesktop.DBus.Properties.Get", {"string:org.kde.StatusNotifierItem", "string:" + name});
    }
    // Both methods take an x and a y as int32; 10, 10 serves as the pointer position.
    void activate() const { send("org.kde.StatusNotifierItem.Activate", {"int32:10", "int32:10"}); }
    void askForMenu() const { send("org.kde.StatusNotifierItem.ContextMenu", {"int32:10", "int32:10"}); }
};

// Reads one line from the fake watcher. A line with fewer than two words, or whose first word is
// not "item", gives nullopt.
std::optional<TrayItem> registeredItem(test::Process& watcher) {
    std::istringstream words(watcher.readLine());
    std::string kind, service;
    if (!(words >> kind >> service) || kind != "item") return std::nullopt;
    return TrayItem{service};
}

// The first window id of xdotool's answer.
std::string firstWindow(const std::string& ids) { return ids.substr(0, ids.find('\n')); }

// An X11 desktop whose panel is a StatusNotifierItem host on a session bus
// of the test's own: what the tray meets on KDE, Xfce, LXQt and the others.
class StatusNotifierDesktop : public ::testing::Test {
protected:
    // The members are built before SetUp runs: the temporary environment, the X desktop, then the
    // private bus. The watcher must print "ready" before any test starts lantern, so the item's
    // registration is always heard.
    void SetUp() override {
        if (!test::onPath("Xvfb") || !test::onPath("dbus-daemon") || !test::onPath("dbus-send") || !xdotool)
            GTEST_SKIP() << "Xvfb, dbus-daemon, dbus-send or xdotool missing";
        ASSERT_TRUE(desktop.server.display());
        ASSERT_TRUE(bus.running());
        watcher = std::make_unique<test::Process>(ZR_FAKE_SNI_WATCHER, std::vector<std::string>{});
        ASSERT_EQ(watcher->readLine(), "ready");
    }

    std::string run(const std::vector<std::string>& args) const { return test::run(*xdotool, args).out; }
    // Any visible window of class lantern counts as the menu here, since with a StatusNotifierItem
    // host no icon window of that class is expected.
    bool menuShows() const { return !run({"search", "--onlyvisible", "--classname", "lantern"}).empty(); }
    // The settings window of the real Config while it is on screen.
    std::string visibleConfigWindow() const {
        // The anchors ^ and $ require the whole title to match, so a window whose title only
        // contains the product name does not count.
        return firstWindow(run({"search", "--onlyvisible", "--name", "^ZR440 Gaming Keyboard$"}));
    }

    // Members are built in this order and destroyed in reverse, so the bus and the desktop end
    // before the temporary environment does.
    const std::optional<std::string> xdotool = test::findOnPath("xdotool");
    test::TempEnvironment environment;
    test::X11Desktop desktop;
    const test::PrivateSessionBus bus;
    std::unique_ptr<test::Process> watcher;
};

// The fixture's fake watcher stands in for the host. Exactly one "started" line after Activate
// shows one start, and the line must still be single after the context menu.
TEST_F(StatusNotifierDesktop, TheItemNamesTheProductOneActivateOpensConfigAndContextMenuShowsTheMenu) {
    const test::TempFolder folder;
    fillProgramFolder(folder);

    test::Process lantern(folder / "lantern", {}, false, true);
    const auto item = registeredItem(*watcher);
    ASSERT_TRUE(item);
    EXPECT_NE(item->property("Id").find("string \"ZR440 Gaming Keyboard\""), std::string::npos) << item->property("Id");
    EXPECT_NE(item->property("Title").find("string \"ZR440 Gaming Keyboard\""), std::string::npos);

    item->activate();
    // Equality with one line proves Config both started and started only once.
    ASSERT_TRUE(test::waitUntil([&] { return test::readBytes(folder / "started") == "started\n"; }));

    item->askForMenu();
    EXPECT_TRUE(test::waitUntil([&] { return menuShows(); }));
    run({"key", "Escape"});
    // The context menu and Escape must not have launched Config a second time.
    EXPECT_EQ(test::readBytes(folder / "started"), "started\n") << "one activation, one start";

    ASSERT_TRUE(platform::post(names::kTitleLantern, msg::kClose));
    EXPECT_EQ(lantern.wait(), 0);
    // A StatusNotifierItem host counts as a notification area, so the missing-area warning from
    // the offscreen test must not appear.
    EXPECT_EQ(lantern.readAll().find("notification area"), std::string::npos) << "the host is a notification area";
}

// Here the real device service and a virtual keyboard bring lantern up. The settings window is
// then sent to desktop 2 and minimised while desktop 0 is shown, and the menu's first entry must
// bring it back to the front.
TEST_F(StatusNotifierDesktop, OpenSettingsBringsAMinimisedConfigOnAnotherWorkspaceToTheFrontUnderAWindowManager) {
    if (!test::onPath("openbox")) GTEST_SKIP() << "openbox missing";
    test::Process windowManager("/usr/bin/env", {"openbox", "--sm-disable"});
    // get_desktop succeeds only once openbox has set up its desktops, so nothing below runs before
    // the window manager is up.
    ASSERT_TRUE(test::waitUntil([&] { return test::run(*xdotool, {"get_desktop"}).code == 0; }));

    // The keyboard arrives; the service starts the tray, whose item opens Config.
    test::Process hid(kBin / "Hid", {});
    // The virtual keyboard is started only after the service's bus socket exists.
    ASSERT_TRUE(test::waitUntil([] { return fs::exists(*hid::busSocketPath()); }));
    test::Process keyboard(kBin / "zr440-vkbd", {"--memory", (environment.folder() / "memory.bin").string()}, true);
    // DevicePlug 1 in the settings file marks the keyboard as seen by the service; lantern's item
    // is expected only after that.
    ASSERT_TRUE(test::waitUntil([&] { return readDevicePlug(platform::settingsFile()) == 1; }));
    const auto item = registeredItem(*watcher);
    ASSERT_TRUE(item);
    item->activate();
    std::string config;
    ASSERT_TRUE(test::waitUntil([&] { return !(config = visibleConfigWindow()).empty(); }));
    // Being visible is not enough: the settings window must also be the active one before the test
    // moves it away.
    ASSERT_TRUE(test::waitUntil([&] { return firstWindow(run({"getactivewindow"})) == config; }));

    // Away on another desktop and minimised there, while the user works on the first.
    run({"set_desktop_for_window", config, "2"});
    run({"windowminimize", "--sync", config});
    run({"set_desktop", "0"});
    // An empty search proves the window is hidden on the shown desktop, so the check below really
    // tests bringing it back.
    ASSERT_TRUE(test::waitUntil([&] { return visibleConfigWindow().empty(); }));

    // "Open ZR440 Settings", the menu's first item.
    item->askForMenu();
    ASSERT_TRUE(test::waitUntil([&] { return menuShows(); }));
    // Down selects the menu's first entry and Return triggers it.
    run({"key", "Down", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return firstWindow(run({"getactivewindow"})) == config; }))
        << "active: " << run({"getactivewindow", "getwindowname"});
    // The settings window stays on desktop 2, so the window manager must have switched the view to
    // it.
    EXPECT_EQ(firstWindow(run({"get_desktop"})), "2");
    EXPECT_EQ(visibleConfigWindow(), config);
}

}  // namespace
}  // namespace zr
