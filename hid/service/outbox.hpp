#pragma once

#include "hid/service/scheduler.hpp"
#include "platform/endpoint.hpp"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zr::hid {

// Messages on their way to the other programs. Posting never waits: a message
// that finds its receiver's queue full waits here, in order behind it, and is
// tried again on the loop while the service goes on. Like a window's message
// queue this one is bounded; a receiver that stopped reading loses what comes
// beyond the bound, and a receiver that went away loses what waits for it.
class Outbox {
public:
    using Send = std::function<platform::PostResult(std::string_view title, const platform::Message& message)>;

    static constexpr std::size_t kMaxWaiting = 10'000;
    static constexpr Duration kRetryAfter{5};

    Outbox(Scheduler& scheduler, Send send) : scheduler_(scheduler), send_(std::move(send)) {}

    void post(std::string_view title, const platform::Message& message);
    std::size_t waiting(std::string_view title) const;

private:
    void retry();
    void scheduleRetry();

    Scheduler& scheduler_;
    Send send_;
    std::map<std::string, std::deque<platform::Message>, std::less<>> waiting_;
    std::optional<Scheduler::TimerId> retryTimer_;
};

}  // namespace zr::hid
