#pragma once

#include "core/unique_fd.hpp"

#include <optional>
#include <string_view>

namespace zr::platform {

// The named mutex that keeps a second instance of a program from running: an
// exclusive lock on "<name>.lock" in the runtime folder, held while this
// object lives and released by the system when the process ends.
class InstanceLock {
public:
    // Nothing when another process holds the name (or the runtime folder is unusable).
    [[nodiscard]] static std::optional<InstanceLock> acquire(std::string_view name);

private:
    explicit InstanceLock(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

}  // namespace zr::platform
