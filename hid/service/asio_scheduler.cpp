#include "hid/service/asio_scheduler.hpp"

#include <asio/post.hpp>

namespace zr::hid {

Scheduler::TimerId AsioScheduler::after(Duration delay, std::function<void()> action) {
    const TimerId id = next_++;
    auto timer = std::make_unique<asio::steady_timer>(io_, delay);
    timer->async_wait([this, id, action = std::move(action)](const asio::error_code& error) {
        if (error) return;
        timers_.erase(id);
        action();
    });
    timers_.emplace(id, std::move(timer));
    return id;
}

void AsioScheduler::cancel(TimerId id) {
    if (const auto found = timers_.find(id); found != timers_.end()) {
        found->second->cancel();
        // The cancelled handler still runs once with an error; the timer
        // object must outlive it, so it is destroyed from the loop.
        asio::post(io_, [timer = std::shared_ptr<asio::steady_timer>(std::move(found->second))] {});
        timers_.erase(found);
    }
}

void AsioScheduler::defer(std::function<void()> action) { asio::post(io_, std::move(action)); }

}  // namespace zr::hid
