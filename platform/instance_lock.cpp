#include "platform/instance_lock.hpp"

#include "platform/folders.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <string>

namespace zr::platform {

std::optional<InstanceLock> InstanceLock::acquire(std::string_view name) {
    const auto folder = runtimeFolder();
    if (!folder) return std::nullopt;
    const auto path = *folder / (std::string(name) + ".lock");
    // Close-on-exec: a program started by the holder must not keep the lock alive.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
    if (!fd || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;
    return InstanceLock(std::move(fd));
}

}  // namespace zr::platform
