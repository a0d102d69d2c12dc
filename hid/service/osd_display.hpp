#pragma once

#include "hid/service/peers.hpp"
#include "hid/service/scheduler.hpp"

#include <optional>
#include <string>

namespace zr::hid {

// Hands picture paths to the on-screen display program, starting it when its
// window is missing: up to five starts, half a second apart, on timers, so
// the service keeps handling the keyboard meanwhile. A picture that arrives
// while the program is being started replaces the one waiting.
class OsdDisplay {
public:
    static constexpr int kStartAttempts = 5;
    static constexpr Duration kStartWait{500};

    OsdDisplay(Peers& peers, Scheduler& scheduler) : peers_(peers), scheduler_(scheduler) {}

    void show(const std::string& path);

private:
    void attempt();

    Peers& peers_;
    Scheduler& scheduler_;
    std::optional<std::string> waiting_;
    int attempts_ = 0;
};

}  // namespace zr::hid
