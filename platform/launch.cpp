#include "platform/launch.hpp"

#include "platform/folders.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace zr::platform {
namespace {

// The started program gets standard input, output and error and nothing
// else: a descriptor that a library opened without close-on-exec would
// otherwise keep a title, a lock or a device of ours alive in it after we end.
void closeInherited(long openMax) {
    if (::close_range(3, ~0U, 0) == 0) return;
    for (long fd = 3; fd < openMax; ++fd) ::close(static_cast<int>(fd));
}

}  // namespace

bool startDetached(const std::filesystem::path& executable) {
    if (::access(executable.c_str(), X_OK) != 0) return false;
    const std::string path = executable.string();
    const long openMax = ::sysconf(_SC_OPEN_MAX);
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
            ::execv(path.c_str(), argv);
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
