/*
 * Lists the names of applications that the calling user runs now, by walking the numbered process
 * folders under `proc`. Each process is named through applicationName from its executable's file
 * name and its command name. Only names that validApplicationName accepts are kept. The list is
 * then ordered and freed of repeats without regard to case.
 */
#include "platform/running_applications.hpp"

#include "core/auto_profile_match.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace zr::platform {
namespace {

namespace fs = std::filesystem;

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Reads the first line of the process's comm file; getline drops the trailing newline, and a file
// that cannot be opened gives an empty name.
std::string commandName(const fs::path& process) {
    std::ifstream file(process / "comm");
    std::string name;
    std::getline(file, name);
    return name;
}

}  // namespace

std::vector<std::string> runningApplications(const fs::path& proc) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads end the walk at the first iteration error instead of throwing, and
    // the names found so far are still returned.
    for (fs::directory_iterator entry(proc, error), end; !error && entry != end; entry.increment(error)) {
        if (!allDigits(entry->path().filename().string())) continue;
        struct stat status {};
        // A stat that fails, for example because the process has just ended, skips the entry just
        // like a process owned by another user.
        if (::stat(entry->path().c_str(), &status) != 0 || status.st_uid != ::getuid()) continue;
        std::error_code unreadable;
        const fs::path executable = fs::read_symlink(entry->path() / "exe", unreadable);
        // Kernel threads have no executable and are no application.
        if (unreadable) continue;
        const std::string name =
            applicationName({executable.filename().string(), commandName(entry->path()), std::string()});
        if (validApplicationName(name)) names.push_back(name);
    }
    // The case-blind sort puts every spelling of a name next to each other, which std::unique
    // needs because it only merges neighbours. Being stable, it keeps the order in which the
    // processes were found. For example, "Steam" found before "steam" leaves only "Steam".
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return lowered(a) < lowered(b); });
    names.erase(std::unique(names.begin(), names.end(), [](const auto& a, const auto& b) { return lowered(a) == lowered(b); }),
                names.end());
    return names;
}

}  // namespace zr::platform
