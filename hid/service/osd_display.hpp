#pragma once

#include "hid/service/peers.hpp"
#include "hid/service/scheduler.hpp"

#include <cstddef>
#include <deque>
#include <string>

namespace zr::hid {

// Hands picture paths to the on-screen display program, starting it when its
// window is missing: up to five starts, half a second apart, on timers, so
// the service keeps handling the keyboard meanwhile. Every picture is sent,
// in the order of its events; each one that waits for a display that does
// not come up gets its own five starts before it is dropped.
class OsdDisplay {
public:
    static constexpr int kStartAttempts = 5;
    static constexpr Duration kStartWait{500};
    // A longer burst of events while the display cannot start is folded into
    // its latest picture, so the display still ends up showing that one.
    static constexpr std::size_t kMostWaiting = 8;

    OsdDisplay(Peers& peers, Scheduler& scheduler) : peers_(peers), scheduler_(scheduler) {}

    void show(const std::string& path);

private:
    void attempt();
    void sendWaiting();

    Peers& peers_;
    Scheduler& scheduler_;
    std::deque<std::string> waiting_;
    int attempts_ = 0;  // starts made for the first waiting picture
    bool starting_ = false;
};

}  // namespace zr::hid
