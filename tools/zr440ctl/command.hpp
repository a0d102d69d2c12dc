#pragma once

#include "core/config_record.hpp"
#include "core/file_update.hpp"
#include "platform/endpoint.hpp"

#include <filesystem>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zr::ctl {

// Exit codes shared by every command, so scripts can tell failures apart.
enum Exit : int {
    kOk = 0,
    kFailed = 1,        // the command ran and the answer is "no"
    kUsage = 2,         // wrong arguments
    kNoFile = 3,        // a named file is missing, unreadable or not a file
    kWriteFailed = 4,   // a file could not be written
    kTitleBusy = 5,     // the title is held by another program
    kNoReceiver = 6,    // no program holds the title a message was meant for
    kNoRuntime = 7,     // the runtime folder is missing or not private
    kNoService = 8,     // the device service is not running or went away
    kNoKeyboard = 9,    // the keyboard is not connected
    kTransferFailed = 10,    // the keyboard left or stopped answering during a transfer
    kNotConfiguration = 11,  // the file to import holds no configuration
    kQueueFull = 12,         // the receiver's queue is full; the message was dropped
};

using Args = std::span<const std::string>;

struct Command {
    std::string_view name;
    std::string_view synopsis;
    std::string_view help;
    int (*run)(Args args);
    // Listed under "zr440ctl debug"; the bare name keeps working for scripts
    // written before the group existed.
    bool diagnostic = false;
};

std::span<const Command> commands();
const Command& findCommand(std::string_view name);

// Prints "zr440ctl: <text>" to standard error and returns `code`.
int fail(int code, const std::string& text);
int usage(const Command& command);
// "cannot read|write "<path>": <the system's reason>"
std::string cannot(std::string_view verb, const std::filesystem::path& path, const FileResult& result);

// The settings file's record (defaults when there is none); false, with the
// reason told and the exit code set, when it exists but cannot be read.
bool readSettings(ConfigRecord& record, int& exitCode);
bool wantsHelp(Args args);

// Holds a title for this command; on failure says why and sets the exit code.
std::optional<platform::Endpoint> holdTitle(std::string_view title, int& exitCode, std::string_view whenBusy);

// Integers as the system writes them: decimal with a sign, or 0x hexadecimal.
bool parseInteger(const std::string& text, long long& value);

// Imports a configuration file into the settings file; says why it cannot.
int importIntoSettings(const std::string& file);

// TEXT as a JSON string: quoted, with quotes, backslashes and control
// characters escaped.
std::string jsonString(std::string_view text);

int runStatus(Args args);
int runExport(Args args);
int runImport(Args args);
int runPost(Args args);
int runListen(Args args);
int runApply(Args args);
int runLoad(Args args);
int runLookup(Args args);
int runCheckXml(Args args);
int runAuto(Args args);

}  // namespace zr::ctl
