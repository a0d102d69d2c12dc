#include "core/names.hpp"
#include "platform/folders.hpp"
#include "platform/instance_lock.hpp"
#include "platform/launch.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace zr::platform {
namespace {

TEST(Folders, DataAndRuntimeFoldersFollowTheEnvironment) {
    test::TempEnvironment environment;
    const auto root = environment.folder().path();
    EXPECT_EQ(dataFolder(), root / "config" / "Vorn" / "ZR440" / "");
    EXPECT_TRUE(std::filesystem::is_directory(root / "config" / "Vorn" / "ZR440"));
    EXPECT_EQ(settingsFile(), root / "config" / "Vorn" / "ZR440" / "config.ini");
    EXPECT_EQ(runtimeFolder(), root / "run" / "zr440" / "");

    struct stat st {};
    ASSERT_EQ(::stat((root / "run" / "zr440").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::chmod((root / "run" / "zr440").c_str(), 0755);
    EXPECT_FALSE(runtimeFolder()) << "a runtime folder open to others is refused";
}

TEST(Folders, ProgramPathsResolveLikeWindows) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "skins/Menu");
    test::writeBytes(folder / "skins/Menu/DownList_1_a.bmp", "x");
    EXPECT_EQ(resolveProgramPath(folder.path(), "Skins\\Menu\\DownList_1_A.BMP"),
              folder / "skins/Menu/DownList_1_a.bmp");
    EXPECT_EQ(resolveProgramPath(folder.path(), "skins\\"), folder / "skins/");
    EXPECT_EQ(resolveProgramPath(folder.path(), "OSD\\none.png"), folder / "OSD/none.png");
}

TEST(InstanceLock, OneHolderAtATime) {
    test::TempEnvironment environment;
    auto held = InstanceLock::acquire(names::kMutexHid);
    ASSERT_TRUE(held);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(InstanceLock::acquire(names::kMutexHid) ? 1 : 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second process is refused";
    EXPECT_TRUE(InstanceLock::acquire(names::kMutexConfig)) << "other names are independent";
    held.reset();
    EXPECT_TRUE(InstanceLock::acquire(names::kMutexHid));
}

TEST(Launch, StartsAProgramDetached) {
    test::TempFolder folder;
    const auto script = folder / "program";
    const auto marker = folder / "ran";
    test::writeBytes(script, "#!/bin/sh\necho \"$#\" > '" + marker.string() + "'\n");
    ::chmod(script.c_str(), 0700);
    ASSERT_TRUE(startDetached(script));
    for (int i = 0; i < 100 && test::readBytes(marker).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(test::readBytes(marker), "0\n") << "started with no arguments";
    EXPECT_FALSE(startDetached(folder / "missing"));
}

// A descriptor that a library left open across exec would keep a title or a
// lock of ours alive in the started program after we end.
TEST(Launch, TheProgramInheritsNoDescriptorButTheStandardThree) {
    test::TempFolder folder;
    const auto script = folder / "program";
    const auto marker = folder / "descriptors";
    const int careless = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(careless, 0);
    const int high = ::fcntl(careless, F_DUPFD, 100);
    ASSERT_GE(high, 100);
    test::writeBytes(script, "#!/bin/sh\nfor fd in " + std::to_string(careless) + " " + std::to_string(high) +
                                 "; do [ -e /proc/$$/fd/$fd ] && echo \"open $fd\"; done > '" + marker.string() +
                                 ".part'\nmv '" + marker.string() + ".part' '" + marker.string() + "'\n");
    ::chmod(script.c_str(), 0700);
    ASSERT_TRUE(startDetached(script));
    ::close(careless);
    ::close(high);
    for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(marker));
    EXPECT_EQ(test::readBytes(marker), "");
}

// An activation token reaches a newly started program in its environment;
// a variable of the same name that we hold must not win over it.
TEST(Launch, AddedVariablesReachTheProgramAndReplaceOursOfTheSameName) {
    test::TempFolder folder;
    const auto script = folder / "program";
    const auto marker = folder / "environment";
    test::writeBytes(script, "#!/bin/sh\nprintf '%s|%s|%s' \"$ZR_TEST_ADDED\" \"$ZR_TEST_REPLACED\" \"$ZR_TEST_KEPT\" > '" +
                                 marker.string() + ".part'\nmv '" + marker.string() + ".part' '" + marker.string() + "'\n");
    ::chmod(script.c_str(), 0700);
    ::setenv("ZR_TEST_REPLACED", "ours", 1);
    ::setenv("ZR_TEST_KEPT", "kept", 1);
    const std::string added[] = {"ZR_TEST_ADDED=token-1", "ZR_TEST_REPLACED=theirs"};
    ASSERT_TRUE(startDetached(script, added));
    ::unsetenv("ZR_TEST_REPLACED");
    ::unsetenv("ZR_TEST_KEPT");
    for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(test::readBytes(marker), "token-1|theirs|kept");
}

}  // namespace
}  // namespace zr::platform
