// lantern as a real program: one instance, its title, and its icon in an
// XEmbed notification area under Xvfb.
#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"
#include "tests/support/wait_until.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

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

}  // namespace
}  // namespace zr
