// Profiles that follow the window in front, with the real programs under Xvfb
// and openbox: two windows of different programs take the focus in turn, and
// the virtual keyboard, the settings file, Config and the display follow.
#include "core/auto_profile.hpp"
#include "core/config_files.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "hid/device/bus_client.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tests/support/process.hpp"
#include "tests/support/report_log.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"
#include "tests/support/wait_until.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zr {
namespace {

namespace fs = std::filesystem;
using test::profilesSent;
using test::waitUntil;

const fs::path kBin(ZR_BIN_DIR);

std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Starts `program` with its standard output in `file`.
std::unique_ptr<test::Process> startInto(const fs::path& program, const std::vector<std::string>& args,
                                         const fs::path& file) {
    std::string command = "exec \"" + program.string() + "\"";
    for (const std::string& arg : args) command += " \"" + arg + "\"";
    return std::make_unique<test::Process>(test::kShell, std::vector<std::string>{"-c", command + " > \"" + file.string() + "\""});
}

TEST(AutoProfileJourney, TheKeyboardFollowsTheWindowInFrontBothWays) {
    const auto xdotool = test::findOnPath("xdotool");
    if (!test::onPath("Xvfb") || !test::onPath("openbox") || !xdotool) GTEST_SKIP() << "Xvfb, openbox or xdotool missing";
    test::TempEnvironment environment;
    test::VirtualXServer server;
    ASSERT_TRUE(server.display());
    const test::ScopedEnvironment display("DISPLAY", *server.display());
    const test::ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
    const test::ScopedEnvironment platformName("QT_QPA_PLATFORM", std::nullopt);
    const fs::path folder = environment.folder().path();

    // Two programs: one known by its executable, one that Wine runs, known by its window class.
    fs::create_directory(folder / "programs");
    fs::copy_file(ZR_TEST_WINDOW, folder / "programs/racer");
    fs::copy_file(ZR_TEST_WINDOW, folder / "programs/wine64-preloader");
    for (const char* rule : {"racer 2", "shooter.exe 3"}) {
        std::istringstream words(rule);
        std::string application, profile;
        words >> application >> profile;
        ASSERT_EQ(test::run(kBin / "zr440ctl", {"auto", "add", application, profile}).code, 0);
    }
    ASSERT_EQ(test::run(kBin / "zr440ctl", {"auto", "on"}).code, 0);

    test::Process windowManager("/usr/bin/env", {"openbox", "--sm-disable"});
    // Windows mapped before it manages the display take no focus; it names the
    // current desktop once it does.
    ASSERT_TRUE(waitUntil([&] { return test::run(*xdotool, {"get_desktop"}).code == 0; }));
    test::Process hid(kBin / "Hid", {});
    ASSERT_TRUE(waitUntil([] { return fs::exists(*hid::busSocketPath()); }));
    const auto config = startInto(kBin / "zr440ctl", {"listen", std::string(names::kTitleConfig)}, folder / "config.txt");
    const auto osd = startInto(kBin / "zr440ctl", {"listen", std::string(names::kTitleOsd)}, folder / "osd.txt");
    ASSERT_TRUE(waitUntil([] {
        return platform::titlePresent(names::kTitleConfig) && platform::titlePresent(names::kTitleOsd);
    }));
    // The keyboard plugs in; the service starts the tray, which follows the focus.
    test::Process keyboard(kBin / "zr440-vkbd", {"--memory", (folder / "memory.bin").string(), "--log",
                                                 (folder / "reports.log").string()}, true);
    ASSERT_TRUE(waitUntil([] { return platform::titlePresent(names::kTitleLantern); }));
    ASSERT_TRUE(waitUntil([&] { return readDevicePlug(platform::settingsFile()) == 1; }));
    // The keyboard's own profile and mode, read half a second after it arrived.
    const std::string message = std::to_string(msg::kProfileChanged);
    const std::string arrival = std::to_string(msg::kUpload) + " 1 0";
    ASSERT_TRUE(waitUntil([&] { return linesOf(folder / "config.txt") == std::vector<std::string>{arrival}; }));

    test::Process racer(folder / "programs/racer", {"racer", "Racer"});
    ASSERT_TRUE(waitUntil([&] { return profilesSent(folder / "reports.log") == std::vector<int>{1}; }))
        << "in front: " << test::run(*xdotool, {"getactivewindow", "getwindowname"}).out;
    test::Process shooter(folder / "programs/wine64-preloader", {"shooter.exe", "Shooter"});
    ASSERT_TRUE(waitUntil([&] { return profilesSent(folder / "reports.log") == std::vector<int>{1, 2}; }));
    EXPECT_TRUE(waitUntil([] { return importConfiguration(platform::settingsFile()).groupId == 2; }));

    // Back to the first program: the profile follows it back.
    const std::string racerWindow = test::run(*xdotool, {"search", "--name", "^Racer$"}).out;
    ASSERT_FALSE(racerWindow.empty());
    test::run(*xdotool, {"windowactivate", racerWindow.substr(0, racerWindow.find('\n'))});
    ASSERT_TRUE(waitUntil([&] { return profilesSent(folder / "reports.log") == std::vector<int>{1, 2, 1}; }));
    EXPECT_TRUE(waitUntil([] { return importConfiguration(platform::settingsFile()).groupId == 1; }));

    // The keyboard's own key wins while the same program stays in front.
    keyboard.write("profile 3\n");
    ASSERT_TRUE(waitUntil([] { return importConfiguration(platform::settingsFile()).groupId == 2; }));

    EXPECT_TRUE(waitUntil([&] {
        return linesOf(folder / "config.txt") ==
               std::vector<std::string>{arrival, message + " 0 1", message + " 0 2", message + " 0 1", message + " 0 2"};
    }, 5000)) << test::readBytes(folder / "config.txt");
    const auto pictures = linesOf(folder / "osd.txt");
    ASSERT_EQ(pictures.size(), 4u) << test::readBytes(folder / "osd.txt");
    const char* expected[] = {"Profile_2.png", "Profile_3.png", "Profile_2.png", "Profile_3.png"};
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_TRUE(pictures[i].ends_with(std::string("OSD/") + expected[i])) << pictures[i];
    EXPECT_EQ(profilesSent(folder / "reports.log"), (std::vector<int>{1, 2, 1})) << "no switch after the user's own";
}

}  // namespace
}  // namespace zr
