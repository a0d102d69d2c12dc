// Every installed program answers --help and --version and refuses an unknown
// option before it starts anything: without a display, a runtime folder of
// its own or a keyboard.
#include "core/version.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace zr {
namespace {

// One run's exit code and its standard output and standard error, kept apart.
struct Answer {
    int code;
    std::string out;
    std::string err;
};

// The shell line gets $0 as the program path, $1 as the single argument and $2 as the error file.
// exec makes the exit code the program's own, and each call overwrites the error file.
Answer runSeparately(const test::TempFolder& folder, const std::string& program, const std::string& arg) {
    const std::filesystem::path errors = folder / "stderr";
    const test::Result result =
        test::run(test::kShell, {"-c", "exec \"$0\" \"$1\" 2>\"$2\"", (std::filesystem::path(ZR_BIN_DIR) / program).string(),
                                 arg, errors.string()});
    return {result.code, result.out, test::readBytes(errors)};
}

// DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are all unset, so any program that tried to open a
// display or a window before handling its options would fail.
TEST(CommandLine, EveryProgramAnswersHelpAndVersionAndRefusesAnUnknownOption) {
    const test::TempEnvironment environment;
    const test::ScopedEnvironment noX("DISPLAY", std::nullopt);
    const test::ScopedEnvironment noWayland("WAYLAND_DISPLAY", std::nullopt);
    const test::ScopedEnvironment noQtPlatform("QT_QPA_PLATFORM", std::nullopt);
    struct Case {
        const char* program;  // in the program folder
        const char* name;     // as the program calls itself
    };
    for (const Case c : {Case{"Hid", "zr440-hid"}, Case{"Config", "zr440-config"}, Case{"lantern", "lantern"},
                         Case{"OSD_PNG", "OSD_PNG"}, Case{"zr440ctl", "zr440ctl"}, Case{"zr440-vkbd", "zr440-vkbd"}}) {
        SCOPED_TRACE(c.program);
        const Answer help = runSeparately(environment.folder(), c.program, "--help");
        EXPECT_EQ(help.code, 0);
        // "sage: " matches both "Usage: " and "usage: ".
        EXPECT_NE(help.out.find(std::string("sage: ") + c.name), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");

        const Answer version = runSeparately(environment.folder(), c.program, "--version");
        EXPECT_EQ(version.code, 0);
        EXPECT_EQ(version.out, versionLine(c.name) + "\n");
        EXPECT_EQ(version.err, "");

        const Answer unknown = runSeparately(environment.folder(), c.program, "--no-such-option");
        // An unknown option must exit with 2, print nothing to standard output and name both the
        // option and the usage on standard error.
        EXPECT_EQ(unknown.code, 2);
        EXPECT_EQ(unknown.out, "");
        EXPECT_NE(unknown.err.find("no-such-option"), std::string::npos) << unknown.err;
        EXPECT_NE(unknown.err.find(std::string("usage: ") + c.name + " "), std::string::npos) << unknown.err;
    }
    // run/zr440 under the temporary folder would exist had any program started its runtime.
    EXPECT_FALSE(std::filesystem::exists(environment.folder() / "run/zr440")) << "nothing was started";
}

}  // namespace
}  // namespace zr
