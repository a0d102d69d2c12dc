#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zr::test {

// Polls a condition that another process brings about, for at most `timeoutMs`
// of wall-clock time: a condition that itself takes long (a program started to
// ask) must not stretch the wait beyond it.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30'000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

}  // namespace zr::test
