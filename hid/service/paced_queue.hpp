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

    // `write` says whether the report went out; only a report that did is
    // followed by the pause.
    void report(std::function<bool()> write) { push(std::move(write), reportGap_); }
    void step(std::function<void()> action) {
        push([action = std::move(action)] { return action(), false; }, Duration::zero());
    }
    void pause(Duration length) { push([] { return true; }, length); }

    bool idle() const { return steps_.empty() && !waiting_; }

private:
    struct Step {
        std::function<bool()> action;  // true: keep the pause that follows
        Duration pauseAfter;
    };

    void push(std::function<bool()> action, Duration pauseAfter);
    void pump();

    Scheduler& scheduler_;
    Duration reportGap_;
    std::deque<Step> steps_;
    bool waiting_ = false;
    bool pumping_ = false;
};

}  // namespace zr::hid
