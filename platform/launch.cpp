#include "platform/launch.hpp"

#include "platform/folders.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace zr::platform {
namespace {

// The started program gets standard input, output and error and nothing
// else: a descriptor that a library opened without close-on-exec would
// otherwise keep a title, a lock or a device of ours alive in it after we end.
void closeInherited(long openMax) {
    if (::close_range(3, ~0U, 0) == 0) return;
    for (long fd = 3; fd < openMax; ++fd) ::close(static_cast<int>(fd));
}

// Our environment with `extra` ("NAME=value") put in place of the same names.
std::vector<std::string> environmentWith(std::span<const std::string> extra) {
    std::vector<std::string> all;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& added : extra) replaced = replaced || added.starts_with(name);
        if (!replaced) all.emplace_back(entry);
    }
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

}  // namespace

bool startDetached(const std::filesystem::path& executable) { return startDetached(executable, {}); }

bool startDetached(const std::filesystem::path& executable, std::span<const std::string> extraEnvironment) {
    if (::access(executable.c_str(), X_OK) != 0) return false;
    const std::string path = executable.string();
    const long openMax = ::sysconf(_SC_OPEN_MAX);
    std::vector<std::string> environment = environmentWith(extraEnvironment);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    // Two forks: the middle process ends at once, so the program is adopted
    // by init and never lingers as our zombie. Only async-signal-safe calls
    // run between fork and exec.
    const pid_t middle = ::fork();
    if (middle < 0) return false;
    if (middle == 0) {
        ::setsid();
        closeInherited(openMax);
        const pid_t program = ::fork();
        if (program == 0) {
            char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
            ::execve(path.c_str(), argv, envp.data());
            ::_exit(127);
        }
        ::_exit(program < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool startProgram(std::string_view name) { return startDetached(programFolder() / std::string(name)); }

}  // namespace zr::platform
