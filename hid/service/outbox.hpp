#pragma once

#include "hid/service/diagnostics.hpp"
#include "hid/service/scheduler.hpp"
#include "platform/endpoint.hpp"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace zr::hid {

// Messages on their way to the other programs, in the one order in which the
// service posted them, whoever receives them: a receiver that reads a progress
// message and then the end of the transfer on another title must find every
// progress message already there. Posting never waits: when the first message
// finds its receiver's queue full, it and everything after it wait here and
// are tried again on the loop while the service goes on.
//
// A receiver that takes nothing for kStuckAfter is stuck: what waits for it
// is dropped, so it no longer holds the others back, and it loses every
// message its full queue cannot take until it reads again. A receiver that
// went away loses what waits for it. Like a window's message queue this one
// is bounded; what comes beyond the bound is lost.
class Outbox {
public:
    using Send = std::function<platform::PostResult(std::string_view title, const platform::Message& message)>;

    static constexpr std::size_t kMaxWaiting = 10'000;
    static constexpr Duration kRetryAfter{5};
    // Longer than a live program stays away from its loop, also on a loaded
    // machine while it builds its windows; a longer silence is a hang.
    static constexpr Duration kStuckAfter{10'000};

    Outbox(Scheduler& scheduler, Send send, Diagnostics& diagnostics)
        : scheduler_(scheduler), send_(std::move(send)), diagnostics_(diagnostics) {}
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;
    ~Outbox();

    void post(std::string_view title, const platform::Message& message);
    std::size_t waiting(std::string_view title) const;

private:
    struct Letter {
        std::string title;
        platform::Message message;
    };
    // The receiver whose full queue holds up the first letter, since when.
    struct Blocker {
        std::string title;
        Scheduler::TimerId stuckTimer;
    };

    void sendWaiting();
    void blockedBy(const std::string& title);
    void release(const std::string& title);
    void becameStuck();
    void retry();

    Scheduler& scheduler_;
    Send send_;
    Diagnostics& diagnostics_;
    std::deque<Letter> waiting_;
    std::set<std::string, std::less<>> stuck_;
    std::optional<Blocker> blocker_;
    std::optional<Scheduler::TimerId> retryTimer_;
};

}  // namespace zr::hid
