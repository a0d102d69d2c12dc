#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace zr {

// An option of a program: "--name" alone, or "--name VALUE" / "--name=VALUE"
// when it has a value name.
struct CommandLineOption {
    std::string_view name;
    std::string_view valueName;
    std::string_view help;
};

// What a program's --help shows: the usage line, a description, its options
// (then --help and --version, which every program has) and closing notes.
struct CommandLineSyntax {
    std::string_view program;
    std::string_view usage;
    std::string_view description;
    std::span<const CommandLineOption> options;
    std::string_view notes;
};

// Exit code of a program started with arguments it does not understand.
inline constexpr int kUsageExitCode = 2;

struct ParsedCommandLine {
    // The options given, by name; a flag has an empty value. A repeated
    // option keeps its last value.
    std::map<std::string, std::string, std::less<>> values;
    // Set when the program must end at once: after --help or --version
    // (0), or after telling of a wrong argument (kUsageExitCode).
    std::optional<int> exitCode;

    std::optional<std::string> value(std::string_view name) const;
};

std::string helpText(const CommandLineSyntax& syntax);

// What a program says about a wrong argument: the reason, its usage line and
// where to read more, each on a line of its own.
std::string usageErrorText(std::string_view program, std::string_view usage, std::string_view why);

// Reads the arguments after the program name. Help and version go to `out`,
// a wrong argument is told on `err` with the usage line. No operands are taken.
ParsedCommandLine parseCommandLine(const CommandLineSyntax& syntax, std::span<const std::string> args, std::ostream& out,
                                   std::ostream& err);

// The same for main's own arguments, on standard output and standard error.
ParsedCommandLine parseCommandLine(const CommandLineSyntax& syntax, int argc, char** argv);

}  // namespace zr
