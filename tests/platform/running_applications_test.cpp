#include "platform/running_applications.hpp"

#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace zr::platform {
namespace {

namespace fs = std::filesystem;

// A process folder as /proc shows it: its executable link and command name.
void addProcess(const fs::path& proc, const std::string& pid, const std::string& executable, const std::string& comm) {
    fs::create_directories(proc / pid);
    if (!executable.empty()) fs::create_symlink(executable, proc / pid / "exe");
    test::writeBytes(proc / pid / "comm", comm + "\n");
}

TEST(RunningApplications, NamesEachProgramOnceByExecutableOrForLaunchersByCommandName) {
    test::TempFolder proc;
    addProcess(proc.path(), "10", "/usr/bin/firefox", "firefox");
    addProcess(proc.path(), "11", "/usr/lib/firefox/firefox", "Isolated Web Co");
    addProcess(proc.path(), "12", "/opt/wine/bin/wine64-preloader", "Game.exe");
    addProcess(proc.path(), "13", "/usr/bin/alacritty", "alacritty");
    addProcess(proc.path(), "14", "", "kworker/0:1");
    addProcess(proc.path(), "self", "/usr/bin/zsh", "zsh");
    EXPECT_EQ(runningApplications(proc.path()), (std::vector<std::string>{"alacritty", "firefox", "Game.exe"}));
}

TEST(RunningApplications, AMissingProcessFolderGivesNone) {
    EXPECT_TRUE(runningApplications("/nonexistent/proc").empty());
}

}  // namespace
}  // namespace zr::platform
