#include "hid/service/paced_queue.hpp"

namespace zr::hid {

void PacedQueue::push(std::function<bool()> action, Duration pauseAfter) {
    steps_.push_back({std::move(action), pauseAfter});
    pump();
}

void PacedQueue::pump() {
    // A step may queue further steps; they wait for their turn in this loop.
    if (pumping_) return;
    pumping_ = true;
    while (!waiting_ && !steps_.empty()) {
        Step next = std::move(steps_.front());
        steps_.pop_front();
        if (next.action() && next.pauseAfter > Duration::zero()) {
            waiting_ = true;
            scheduler_.after(next.pauseAfter, [this] {
                waiting_ = false;
                pump();
            });
        }
    }
    pumping_ = false;
}

}  // namespace zr::hid
