#pragma once

#include "core/auto_profile_match.hpp"

namespace zr::platform {

// What the desktop announces about the window in front, read from a
// connection of its own whose descriptor wakes the caller's loop: nothing is
// polled.
class ActiveWindow {
public:
    virtual ~ActiveWindow() = default;

    // Readable when the desktop has sent something.
    virtual int fd() const = 0;
    // Takes everything the desktop sent; true when the active window changed.
    // False too once the connection has broken (see broken()).
    virtual bool takeEvents() = 0;
    virtual bool broken() const = 0;
    // The application of the active window; all fields empty when no window
    // is active or it tells nothing about itself.
    virtual ActiveApplication current() const = 0;
};

}  // namespace zr::platform
