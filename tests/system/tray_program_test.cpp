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
const fs::path kBin(ZR_BIN_DIR);

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(TrayProgram, SecondStartEndsAtOnceAndAMissingTrayIsSaidOnce) {
    test::TempEnvironment environment;
    const test::ScopedEnvironment platformName("QT_QPA_PLATFORM", "offscreen");
    test::Process lantern(kBin / "lantern", {}, false, true);
    ASSERT_TRUE(test::waitUntil([] { return platform::titlePresent(names::kTitleLantern); }));
    EXPECT_EQ(test::run(kBin / "lantern", {}).code, 0);
    EXPECT_TRUE(platform::titlePresent(names::kTitleLantern));

    ASSERT_TRUE(platform::post(names::kTitleLantern, msg::kClose));
    EXPECT_EQ(lantern.wait(), 0);
    EXPECT_FALSE(platform::titlePresent(names::kTitleLantern));
    EXPECT_EQ(occurrences(lantern.readAll(), "notification area"), 1u);
}

// The visible X windows of a class, one id a line.
std::string visibleWindows(const std::string& xdotool, const std::string& windowClass) {
    return test::run(xdotool, {"search", "--onlyvisible", "--classname", windowClass}).out;
}

TEST(TrayProgram, IconSitsInAnXEmbedTrayAndDoubleClickStartsConfig) {
    const auto xdotool = test::findOnPath("xdotool");
    const auto trayer = test::findOnPath("trayer");
    if (!test::onPath("Xvfb") || !xdotool || !trayer) GTEST_SKIP() << "Xvfb, xdotool or trayer missing";
    test::TempEnvironment environment;
    test::VirtualXServer server;
    ASSERT_TRUE(server.display());
    const test::ScopedEnvironment display("DISPLAY", *server.display());
    const test::ScopedEnvironment platformName("QT_QPA_PLATFORM", std::nullopt);

    // A program folder of its own, whose Config only notes that it started.
    const test::TempFolder folder;
    for (const char* file : {"lantern", "Strings.xml"}) fs::copy_file(kBin / file, folder / file);
    fs::create_directory(folder / "res");
    fs::copy_file(kBin / "res/129.png", folder / "res/129.png");
    test::writeBytes(folder / "Config", "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    fs::permissions(folder / "Config", fs::perms::owner_all);

    test::Process tray(*trayer, {"--edge", "bottom", "--align", "right", "--width", "10", "--height", "32"});
    ASSERT_TRUE(test::waitUntil([&] { return !visibleWindows(*xdotool, "panel").empty(); }));
    test::Process lantern(folder / "lantern", {});
    std::string icon;
    ASSERT_TRUE(test::waitUntil([&] { return !(icon = visibleWindows(*xdotool, "lantern")).empty(); }));
    icon = icon.substr(0, icon.find('\n'));

    test::run(*xdotool, {"mousemove", "--sync", "--window", icon, "8", "8", "click", "--repeat", "2", "--delay", "60", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return fs::exists(folder / "started"); }));

    ASSERT_TRUE(platform::post(names::kTitleLantern, msg::kClose));
    EXPECT_EQ(lantern.wait(), 0);
}

// The item's D-Bus name and address, as the watcher heard them: "item SERVICE SENDER".
struct TrayItem {
    std::string service;
    std::string send(const std::string& member, const std::vector<std::string>& args = {}) const {
        std::vector<std::string> all{"dbus-send", "--session", "--print-reply", "--dest=" + service, "/StatusNotifierItem",
                                     member};
        all.insert(all.end(), args.begin(), args.end());
        return test::run("/usr/bin/env", all).out;
    }
    std::string property(const std::string& name) const {
        return send("org.freedesktop.DBus.Properties.Get", {"string:org.kde.StatusNotifierItem", "string:" + name});
    }
    void activate() const { send("org.kde.StatusNotifierItem.Activate", {"int32:10", "int32:10"}); }
    void askForMenu() const { send("org.kde.StatusNotifierItem.ContextMenu", {"int32:10", "int32:10"}); }
};

std::optional<TrayItem> registeredItem(test::Process& watcher) {
    std::istringstream words(watcher.readLine());
    std::string kind, service;
    if (!(words >> kind >> service) || kind != "item") return std::nullopt;
    return TrayItem{service};
}

// The first window id of xdotool's answer.
std::string firstWindow(const std::string& ids) { return ids.substr(0, ids.find('\n')); }

TEST(TrayProgram, OnAStatusNotifierHostTheItemNamesTheProductOneActivateOpensConfigAndTheMenuShows) {
    const auto xdotool = test::findOnPath("xdotool");
    if (!test::onPath("Xvfb") || !test::onPath("dbus-daemon") || !test::onPath("dbus-send") || !xdotool)
        GTEST_SKIP() << "Xvfb, dbus-daemon, dbus-send or xdotool missing";
    test::TempEnvironment environment;
    test::VirtualXServer server;
    ASSERT_TRUE(server.display());
    const test::ScopedEnvironment display("DISPLAY", *server.display());
    const test::ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
    const test::ScopedEnvironment platformName("QT_QPA_PLATFORM", std::nullopt);
    const test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.running());
    test::Process watcher(ZR_FAKE_SNI_WATCHER, {});
    ASSERT_EQ(watcher.readLine(), "ready");

    const test::TempFolder folder;
    for (const char* file : {"lantern", "Strings.xml"}) fs::copy_file(kBin / file, folder / file);
    fs::create_directory(folder / "res");
    fs::copy_file(kBin / "res/129.png", folder / "res/129.png");
    test::writeBytes(folder / "Config", "#!/bin/sh\necho started >> \"$(dirname \"$0\")/started\"\n");
    fs::permissions(folder / "Config", fs::perms::owner_all);

    test::Process lantern(folder / "lantern", {}, false, true);
    const auto item = registeredItem(watcher);
    ASSERT_TRUE(item);
    EXPECT_NE(item->property("Id").find("string \"ZR440 Gaming Keyboard\""), std::string::npos) << item->property("Id");
    EXPECT_NE(item->property("Title").find("string \"ZR440 Gaming Keyboard\""), std::string::npos);

    item->activate();
    ASSERT_TRUE(test::waitUntil([&] { return test::readBytes(folder / "started") == "started\n"; }));

    item->askForMenu();
    std::string menu;
    EXPECT_TRUE(test::waitUntil([&] {
        return !(menu = test::run(*xdotool, {"search", "--onlyvisible", "--classname", "lantern"}).out).empty();
    }));
    test::run(*xdotool, {"key", "Escape"});
    EXPECT_EQ(test::readBytes(folder / "started"), "started\n") << "one activation, one start";

    ASSERT_TRUE(platform::post(names::kTitleLantern, msg::kClose));
    EXPECT_EQ(lantern.wait(), 0);
    EXPECT_EQ(lantern.readAll().find("notification area"), std::string::npos) << "the host is a notification area";
}

// The settings window of the real Config while it is on screen.
std::string visibleConfigWindow(const std::string& xdotool) {
    return firstWindow(test::run(xdotool, {"search", "--onlyvisible", "--name", "^ZR440 Gaming Keyboard$"}).out);
}

TEST(TrayProgram, OpenSettingsBringsAMinimisedConfigOnAnotherDesktopToTheFrontUnderAWindowManager) {
    const auto xdotool = test::findOnPath("xdotool");
    if (!test::onPath("Xvfb") || !test::onPath("openbox") || !test::onPath("dbus-daemon") || !xdotool)
        GTEST_SKIP() << "Xvfb, openbox, dbus-daemon or xdotool missing";
    test::TempEnvironment environment;
    test::VirtualXServer server;
    ASSERT_TRUE(server.display());
    const test::ScopedEnvironment display("DISPLAY", *server.display());
    const test::ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
    const test::ScopedEnvironment platformName("QT_QPA_PLATFORM", std::nullopt);
    const test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.running());
    test::Process watcher(ZR_FAKE_SNI_WATCHER, {});
    ASSERT_EQ(watcher.readLine(), "ready");
    test::Process windowManager("/usr/bin/env", {"openbox", "--sm-disable"});
    ASSERT_TRUE(test::waitUntil([&] { return test::run(*xdotool, {"get_desktop"}).code == 0; }));

    // The keyboard arrives; the service starts the tray, whose item opens Config.
    test::Process hid(kBin / "Hid", {});
    ASSERT_TRUE(test::waitUntil([] { return fs::exists(*hid::busSocketPath()); }));
    test::Process keyboard(kBin / "zr440-vkbd", {"--memory", (environment.folder() / "memory.bin").string()}, true);
    ASSERT_TRUE(test::waitUntil([&] { return readDevicePlug(platform::settingsFile()) == 1; }));
    const auto item = registeredItem(watcher);
    ASSERT_TRUE(item);
    item->activate();
    std::string config;
    ASSERT_TRUE(test::waitUntil([&] { return !(config = visibleConfigWindow(*xdotool)).empty(); }));
    ASSERT_TRUE(test::waitUntil([&] { return firstWindow(test::run(*xdotool, {"getactivewindow"}).out) == config; }));

    // Away on another desktop and minimised there, while the user works on the first.
    test::run(*xdotool, {"set_desktop_for_window", config, "2"});
    test::run(*xdotool, {"windowminimize", "--sync", config});
    test::run(*xdotool, {"set_desktop", "0"});
    ASSERT_TRUE(test::waitUntil([&] { return visibleConfigWindow(*xdotool).empty(); }));

    // "Open ZR440 Settings", the menu's first item.
    item->askForMenu();
    ASSERT_TRUE(test::waitUntil([&] {
        return !test::run(*xdotool, {"search", "--onlyvisible", "--classname", "lantern"}).out.empty();
    }));
    test::run(*xdotool, {"key", "Down", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return firstWindow(test::run(*xdotool, {"getactivewindow"}).out) == config; }))
        << "active: " << test::run(*xdotool, {"getactivewindow", "getwindowname"}).out;
    EXPECT_EQ(firstWindow(test::run(*xdotool, {"get_desktop"}).out), "2");
    EXPECT_EQ(visibleConfigWindow(*xdotool), config);
}

}  // namespace
}  // namespace zr
