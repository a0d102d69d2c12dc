#pragma once

#include "hid/service/scheduler.hpp"

#include <deque>
#include <functional>

namespace zr::hid {

// Everything the service sends leaves through this one queue, in order: a
// report is followed by a pause before the next step, other steps (progress
// messages) go out as soon as they are reached. The loop is never blocked,
// and an empty queue holds no timer.
class PacedQueue {
public:
    PacedQueue(Scheduler& scheduler, Duration reportGap) : scheduler_(scheduler), reportGap_(reportGap) {}

    void report(std::function<void()> write) { push(std::move(write), reportGap_); }
    void step(std::function<void()> action) { push(std::move(action), Duration::zero()); }
    void pause(Duration length) { push([] {}, length); }

    bool idle() const { return steps_.empty() && !waiting_; }

private:
    struct Step {
        std::function<void()> action;
        Duration pauseAfter;
    };

    void push(std::function<void()> action, Duration pauseAfter);
    void pump();

    Scheduler& scheduler_;
    Duration reportGap_;
    std::deque<Step> steps_;
    bool waiting_ = false;
    bool pumping_ = false;
};

}  // namespace zr::hid
