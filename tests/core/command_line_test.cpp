/*
 * Drives parseCommandLine with the kSyntax table and captured output and error streams. It either
 * leaves exitCode empty and answers value() for each option, or ends the program: with 2 after a
 * message and the usage on standard error, or with 0 after help or version text on standard
 * output. Every byte written to both streams is compared.
 */
#include "core/command_line.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace zr {
namespace {

constexpr CommandLineOption kOptions[] = {{"--memory", "FILE", "the memory"}, {"--quiet", "", "say less"}};
// Its program name prefixes every message, and its usage string is repeated after every refusal.
constexpr CommandLineSyntax kSyntax{"tool", "[--memory FILE] [--quiet]", "Does things.", kOptions, "More words."};

TEST(CommandLine, OptionsValuesAndRefusals) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> exitCode;
        std::optional<std::string> memory;
        bool quiet;
        const char* told;  // on standard error
    };
    // A later --memory overrides an earlier one, and "-" is taken as a value. The first bad
    // argument is refused before a later --help is looked at.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt, false, ""},
        {{"--memory", "a.bin", "--quiet"}, std::nullopt, "a.bin", true, ""},
        {{"--memory=b.bin"}, std::nullopt, "b.bin", false, ""},
        {{"--memory=a", "--memory", "c"}, std::nullopt, "c", false, ""},
        {{"--memory", "-"}, std::nullopt, "-", false, ""},
        {{"--memory"}, 2, std::nullopt, false, "tool: the option --memory needs a FILE\n"},
        {{"--quiet=yes"}, 2, std::nullopt, false, "tool: the option --quiet takes no value\n"},
        {{"--loud"}, 2, std::nullopt, false, "tool: unknown option \"--loud\"\n"},
        {{"-q"}, 2, std::nullopt, false, "tool: unknown option \"-q\"\n"},
        {{"file.bin"}, 2, std::nullopt, false, "tool: unexpected argument \"file.bin\"\n"},
        {{"--loud", "--help"}, 2, std::nullopt, false, "tool: unknown option \"--loud\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::ostringstream out, err;
        const ParsedCommandLine parsed = parseCommandLine(kSyntax, c.args, out, err);
        EXPECT_EQ(parsed.exitCode, c.exitCode);
        EXPECT_EQ(out.str(), "");
        if (c.exitCode) {
            EXPECT_EQ(err.str(), std::string(c.told) + "usage: tool [--memory FILE] [--quiet]\nTry \"tool --help\" for more.\n");
            continue;
        }
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(parsed.value("--memory"), c.memory);
        // Only presence matters for --quiet, as it takes no value.
        EXPECT_EQ(parsed.value("--quiet").has_value(), c.quiet);
    }
}

TEST(CommandLine, HelpAndVersionEndTheProgramWithTheirTextOnStandardOutput) {
    // The unknown --loud after the help switch is never reported, so parsing goes no further than
    // the switch; --memory x before it is accepted.
    for (const char* arg : {"--help", "-h"}) {
        std::ostringstream out, err;
        const std::vector<std::string> args{"--memory", "x", arg, "--loud"};
        EXPECT_EQ(parseCommandLine(kSyntax, args, out, err).exitCode, 0);
        // The descriptions start at one column, two spaces past the widest left part, "--memory
        // FILE". The built-in -h, --help and --version rows follow the table's own options.
        EXPECT_EQ(out.str(),
                  "usage: tool [--memory FILE] [--quiet]\n\nDoes things.\n\noptions:\n"
                  "  --memory FILE  the memory\n"
                  "  --quiet        say less\n"
                  "  -h, --help     print this help and end\n"
                  "  --version      print the version and end\n\nMore words.\n");
        EXPECT_EQ(err.str(), "");
    }
    std::ostringstream out, err;
    const std::vector<std::string> args{"--version"};
    EXPECT_EQ(parseCommandLine(kSyntax, args, out, err).exitCode, 0);
    EXPECT_TRUE(out.str().starts_with("tool (ZR440 keyboard suite) ")) << out.str();
}

}  // namespace
}  // namespace zr
