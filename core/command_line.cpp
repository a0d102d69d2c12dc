/*
 * Turns a program's option table into help text and error text, and reads arguments against that
 * table. parseCommandLine walks the arguments once and fills a map from name to value. It checks
 * --help, -h and --version before it looks in the table, and they end parsing with exit code 0.
 * The first wrong argument ends it with kUsageExitCode and a message from usageErrorText. helpText
 * lists the table's options, then the built-in help and version entries, in aligned columns.
 */
#include "core/command_line.hpp"

#include "core/version.hpp"

#include <algorithm>
#include <iostream>
#include <vector>

namespace zr {

namespace {

constexpr CommandLineOption kHelp{"--help", "", "print this help and end"};
constexpr CommandLineOption kVersion{"--version", "", "print the version and end"};

std::string optionColumn(const CommandLineOption& option) {
    // Only the help entry shows a short form, because the parser accepts -h for it alone.
    std::string column = option.name == kHelp.name ? "-h, --help" : std::string(option.name);
    if (!option.valueName.empty()) column += " " + std::string(option.valueName);
    return column;
}

const CommandLineOption* findOption(std::span<const CommandLineOption> options, std::string_view name) {
    const auto found = std::find_if(options.begin(), options.end(), [&](const auto& o) { return o.name == name; });
    return found == options.end() ? nullptr : &*found;
}

ParsedCommandLine refuse(const CommandLineSyntax& syntax, std::ostream& err, const std::string& why) {
    err << usageErrorText(syntax.program, syntax.usage, why);
    // The values read so far are dropped, so a refused command line carries only its exit code.
    return {{}, kUsageExitCode};
}

}  // namespace

std::optional<std::string> ParsedCommandLine::value(std::string_view name) const {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

std::string usageErrorText(std::string_view program, std::string_view usage, std::string_view why) {
    // For program "zr", reason "bad" and usage "[options]" this gives "zr: bad", then "usage: zr
    // [options]", then "Try "zr --help" for more.", each ending in a newline.
    const std::string name(program);
    return name + ": " + std::string(why) + "\nusage: " + name + " " + std::string(usage) + "\nTry \"" + name +
           " --help\" for more.\n";
}

std::string helpText(const CommandLineSyntax& syntax) {
    std::vector<CommandLineOption> all(syntax.options.begin(), syntax.options.end());
    all.push_back(kHelp);
    all.push_back(kVersion);
    std::size_t width = 0;
    for (const auto& option : all) width = std::max(width, optionColumn(option).size());

    std::string text = "usage: " + std::string(syntax.program) + " " + std::string(syntax.usage) + "\n\n";
    text += std::string(syntax.description) + "\n\noptions:\n";
    for (const auto& option : all) {
        const std::string column = optionColumn(option);
        // Each column is padded to the widest one plus two spaces: with widths 10 and 9, the
        // shorter column gets three spaces.
        text += "  " + column + std::string(width - column.size() + 2, ' ') + std::string(option.help) + "\n";
    }
    if (!syntax.notes.empty()) text += "\n" + std::string(syntax.notes) + "\n";
    return text;
}

ParsedCommandLine parseCommandLine(const CommandLineSyntax& syntax, std::span<const std::string> args, std::ostream& out,
                                   std::ostream& err) {
    ParsedCommandLine parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << helpText(syntax);
            // Arguments after --help are never examined, but a wrong argument that comes earlier
            // in the list ends parsing first.
            return {{}, 0};
        }
        if (arg == "--version") {
            out << versionLine(syntax.program) << "\n";
            return {{}, 0};
        }
        // Anything that does not start with '-', and a lone "-", counts as an operand, and no
        // operand is accepted.
        if (!arg.starts_with("-") || arg == "-") return refuse(syntax, err, "unexpected argument \"" + arg + "\"");
        const std::size_t equals = arg.find('=');
        // The name runs up to the first '=', so "--out=a=b" gives the name "--out" and the value
        // "a=b".
        const std::string name = arg.substr(0, equals);
        const CommandLineOption* option = findOption(syntax.options, name);
        if (option == nullptr) return refuse(syntax, err, "unknown option \"" + name + "\"");
        if (option->valueName.empty()) {
            if (equals != std::string::npos) return refuse(syntax, err, "the option " + name + " takes no value");
            parsed.values[name] = "";
        } else if (equals != std::string::npos) {
            parsed.values[name] = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument becomes the value even when it starts with '-'; operator[] lets a
            // repeated option overwrite its earlier value.
            parsed.values[name] = args[++i];
        } else {
            return refuse(syntax, err, "the option " + name + " needs a " + std::string(option->valueName));
        }
    }
    return parsed;
}

ParsedCommandLine parseCommandLine(const CommandLineSyntax& syntax, int argc, char** argv) {
    // std::min skips argv[0] when it is present, and gives an empty list when argc is 0.
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    return parseCommandLine(syntax, args, std::cout, std::cerr);
}

}  // namespace zr
