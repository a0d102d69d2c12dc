/*
 * Runs the service's timers and deferred actions on one asio io_context, keeping each pending
 * timer by id until it fires or is cancelled.
 */
#pragma once

#include "hid/service/scheduler.hpp"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <map>
#include <memory>

namespace zr::hid {

class AsioScheduler final : public Scheduler {
public:
    explicit AsioScheduler(asio::io_context& io) : io_(io) {}

    TimerId after(Duration delay, std::function<void()> action) override;
    void cancel(TimerId id) override;
    void defer(std::function<void()> action) override;

private:
    asio::io_context& io_;
    // A timer leaves this map before its action runs, so the action may schedule again.
    std::map<TimerId, std::unique_ptr<asio::steady_timer>> timers_;
    TimerId next_ = 1;
};

}  // namespace zr::hid
