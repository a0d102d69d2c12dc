/*
 * Entry point and shared helpers of zr440ctl. main handles top-level help, the version and the
 * "debug" group, picks the command by name from kCommands, and hands the remaining arguments to
 * its run function. The same table supplies each synopsis and help text, and findCommand lets a
 * command print its own usage line. The helpers fail, usage, cannot, readSettings and parseInteger
 * give every command the same messages, exit codes and parsing rules.
 */
#include "tools/zr440ctl/command.hpp"

#include "core/command_line.hpp"
#include "core/settings_file.hpp"
#include "core/version.hpp"
#include "platform/folders.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace zr::ctl {

namespace {

// The help listing follows this order, and names are matched exactly against the command line;
// entries marked diagnostic are listed under their own heading.
constexpr Command kCommands[] = {
    {"status", "status [--json]",
     "Shows whether the device service runs and the keyboard is connected, the current profile and\n"
     "mode from the settings file, and which of the suite's windows are open. With --json, prints\n"
     "the same as one JSON object. Exits 0 when the keyboard is connected, 8 when the device\n"
     "service is not running, 9 when the keyboard is not connected.",
     runStatus, false},
    {"export", "export FILE",
     "Writes the settings file's configuration (defaults when there is none) to FILE as a\n"
     "configuration file. Other content of an existing FILE is kept.",
     runExport, false},
    {"import", "import FILE",
     "Reads the configuration file FILE over the default configuration, corrects out-of-range\n"
     "values, and stores the result in the settings file. It does not send it to the keyboard.",
     runImport, false},
    {"apply", "apply [FILE]",
     "Sends the configuration to the keyboard: imports FILE into the settings file first when\n"
     "given, asks the device service to download, and shows its progress until it is done.",
     runApply, false},
    {"load", "load [FILE]",
     "Reads the keyboard's configuration back into the settings file through the device service,\n"
     "showing progress, and exports it to FILE when given. Refused while the configuration\n"
     "program is open.",
     runLoad, false},
    {"post", "debug post TITLE MESSAGE [WPARAM [LPARAM]]",
     "Posts a window message to the program holding TITLE. Numbers are decimal or 0x hexadecimal.",
     runPost, true},
    {"listen", "debug listen TITLE",
     "Holds TITLE and prints each message it receives as one line \"MESSAGE WPARAM LPARAM\"\n"
     "(for WM_COPYDATA, 74, the tag and the picture path). Ends on WM_CLOSE or Ctrl+C.",
     runListen, true},
    {"lookup", "debug lookup FILE SECTION KEY",
     "Prints the text that the programs show for KEY of SECTION in the XML file FILE (such as\n"
     "Strings.xml or table.xml): the first element KEY inside the first element SECTION under the\n"
     "root. Exits 1 when there is no such text.",
     runLookup, true},
    {"check-xml", "debug check-xml FILE",
     "Reads FILE as the programs read their XML files and prints \"well-formed\" or the first problem\n"
     "found, then how the file was decoded. Exits 0 when it is well-formed, 1 otherwise.",
     runCheckXml, true},
    {"auto", "auto list [--json] | add APP PROFILE | remove APP | on | off | default PROFILE|keep",
     "Edits the automatic profiles: while they are on, the tray program switches the keyboard to\n"
     "PROFILE (1, 2 or 3) whenever APP comes to the front. APP is an executable's file name, or the\n"
     "window class of a program run by Wine, Proton or another launcher; names ignore case.\n"
     "\"default\" sets the profile of every other application, or keep to leave it as it is.\n"
     "A profile picked with the keyboard's own key stays until another application comes to the front.",
     runAuto, false},
};

struct ExitCode {
    int code;
    std::string_view meaning;
};

// printOverview lists these in this order; each code of Exit appears here once.
constexpr ExitCode kExitCodes[] = {
    {kOk, "done"},
    {kFailed, "the command ran and the answer is no (lookup, check-xml)"},
    {kUsage, "wrong command or arguments"},
    {kNoFile, "a named file is missing, unreadable or not a file"},
    {kWriteFailed, "a file could not be written"},
    {kTitleBusy, "another program already holds the title"},
    {kNoReceiver, "no program holds the title the message was meant for"},
    {kNoRuntime, "the runtime folder is missing or not private"},
    {kNoService, "the device service is not running or went away"},
    {kNoKeyboard, "the keyboard is not connected"},
    {kTransferFailed, "the keyboard left or stopped answering during a transfer"},
    {kNotConfiguration, "the file to import holds no configuration"},
    {kQueueFull, "the receiver's message queue is full; the message was dropped"},
};

constexpr std::string_view kProgram = "zr440ctl";
constexpr std::string_view kUsageLine = "COMMAND [ARGS...]";

// Always returns kOk; main uses that only for help that was asked for, and returns kUsage itself
// when it prints this because no arguments were given.
int printOverview(std::ostream& out) {
    out << "usage: zr440ctl COMMAND [ARGS...]\n       zr440ctl COMMAND --help\n       zr440ctl --version\n\n"
           "The command line of the ZR440 keyboard suite.\n\ncommands:\n";
    for (const Command& command : kCommands)
        if (!command.diagnostic) out << "  " << command.synopsis << "\n";
    out << "\ndiagnostic commands:\n";
    for (const Command& command : kCommands)
        if (command.diagnostic) out << "  " << command.synopsis << "\n";
    out << "\nexit codes:\n";
    for (const ExitCode& entry : kExitCodes) {
        char number[8];
        // %3d right-aligns the codes, so 0 and 12 line up in one column.
        std::snprintf(number, sizeof number, "%3d", entry.code);
        out << number << "  " << entry.meaning << "\n";
    }
    return kOk;
}

// Without "debug", every command matches, so a bare diagnostic name such as "post" still runs;
// after "debug", only diagnostic ones match, so "debug status" is unknown.
const Command* findVerb(std::string_view name, bool diagnostic) {
    for (const Command& command : kCommands) {
        if (command.name == name && (command.diagnostic || !diagnostic)) return &command;
    }
    return nullptr;
}

}  // namespace

std::span<const Command> commands() { return kCommands; }

// An unknown name aborts the process, so callers must pass a name that is in kCommands.
const Command& findCommand(std::string_view name) {
    for (const Command& command : kCommands) {
        if (command.name == name) return command;
    }
    std::abort();
}

int fail(int code, const std::string& text) {
    std::cerr << "zr440ctl: " << text << "\n";
    return code;
}

int usage(const Command& command) {
    std::cerr << "usage: zr440ctl " << command.synopsis << "\n";
    return kUsage;
}

std::string cannot(std::string_view verb, const std::filesystem::path& path, const FileResult& result) {
    // For example, cannot("write", "a.xml", r) gives: cannot write "a.xml": followed by
    // r.reason().
    return "cannot " + std::string(verb) + " \"" + path.string() + "\": " + result.reason();
}

bool readSettings(ConfigRecord& record, int& exitCode) {
    const auto settings = platform::settingsFile();
    std::string bytes;
    const FileResult read = readRegularFile(settings, bytes);
    // A missing settings file is not an error; the record is then left at its defaults.
    if (!read && !read.missing()) {
        exitCode = fail(kNoFile, cannot("read", settings, read));
        return false;
    }
    // Defaults come first, so anything the file lacks keeps its default; the empty bytes of a
    // missing file are parsed the same way.
    setDefaults(record);
    readRecord(record, ProfileDocument::parse(bytes));
    clamp(record);
    return true;
}

bool wantsHelp(Args args) {
    for (const std::string& arg : args) {
        // Any argument equal to --help or -h asks for help, wherever it stands among the
        // arguments.
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

bool parseInteger(const std::string& text, long long& value) {
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    // The sign is taken first, then the 0x prefix: "-0x10" gives -16.
    if (negative || (!digits.empty() && digits.front() == '+')) digits.remove_prefix(1);
    int base = 10;
    // A lone "0x" is not long enough to count as a prefix; it is parsed as decimal and fails at
    // the 'x'.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    unsigned long long magnitude = 0;
    // from_chars takes no sign for an unsigned type, so a second sign, as in "+-5" or "--5",
    // fails.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return false;
    // 2^63 is allowed only when negative: "-9223372036854775808" gives the smallest long long,
    // while "9223372036854775808" fails.
    if (magnitude > (negative ? 1ULL << 63 : (1ULL << 63) - 1)) return false;
    // 0ULL - magnitude wraps in unsigned arithmetic, and converting back gives the negative value
    // without negating a signed 2^63.
    value = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
    return true;
}

}  // namespace zr::ctl

int main(int argc, char** argv) {
    using namespace zr::ctl;
    // argv[0], the program name, is left out; all holds only the arguments.
    const std::vector<std::string> all(argv + 1, argv + argc);
    if (all.empty()) {
        // With no arguments, the overview goes to standard error and the exit code is 2; help that
        // was asked for goes to standard output with 0.
        printOverview(std::cerr);
        return kUsage;
    }
    if (all[0] == "--help" || all[0] == "-h" || all[0] == "help") return printOverview(std::cout);
    if (all[0] == "--version") {
        std::cout << zr::versionLine(kProgram) << "\n";
        return kOk;
    }
    // Any other argument starting with a dash, in place of a command, is an unknown option.
    if (all[0].starts_with("-")) {
        std::cerr << zr::usageErrorText(kProgram, kUsageLine, "unknown option \"" + all[0] + "\"");
        return kUsage;
    }
    const bool diagnostic = all[0] == "debug";
    if (diagnostic && all.size() == 1) {
        std::cerr << zr::usageErrorText(kProgram, "debug COMMAND [ARGS...]", "which diagnostic command?");
        return kUsage;
    }
    // "debug --help" prints the same full overview as "--help".
    if (diagnostic && (all[1] == "--help" || all[1] == "-h")) return printOverview(std::cout);
    const std::string& verb = all[diagnostic ? 1 : 0];
    const Command* command = findVerb(verb, diagnostic);
    if (command == nullptr) {
        std::cerr << zr::usageErrorText(kProgram, kUsageLine, "unknown command \"" + verb + "\"");
        return kUsage;
    }
    // skip drops the verb, and "debug" before it when present: "debug post T 16" passes {"T",
    // "16"}.
    const std::size_t skip = diagnostic ? 2 : 1;
    const Args args(all.data() + skip, all.size() - skip);
    // Help comes before any argument check, so "apply x y --help" prints help instead of a usage
    // error.
    if (wantsHelp(args)) {
        std::cout << "usage: zr440ctl " << command->synopsis << "\n\n" << command->help << "\n";
        return kOk;
    }
    return command->run(args);
}
