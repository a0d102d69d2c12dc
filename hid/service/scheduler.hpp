#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace zr::hid {

using Duration = std::chrono::milliseconds;

// The service's sense of time: one-shot timers and work deferred to the loop,
// both run on the service's one thread. Tests replace it with a clock they
// advance by hand, so seconds of pacing and watchdog run in microseconds.
class Scheduler {
public:
    using TimerId = std::uint64_t;

    virtual ~Scheduler() = default;
    virtual TimerId after(Duration delay, std::function<void()> action) = 0;
    // Cancelling a timer that already ran or was cancelled does nothing.
    virtual void cancel(TimerId id) = 0;
    // Runs `action` after the current handler, like a message posted to oneself.
    virtual void defer(std::function<void()> action) = 0;
};

}  // namespace zr::hid
