#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zr::test {

// Polls a condition that another process brings about, for at most `timeoutMs`.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10'000) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

}  // namespace zr::test
