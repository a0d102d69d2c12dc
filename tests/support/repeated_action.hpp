#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace zr::test {

// Does something again and again on a thread of its own while it lives, such
// as sending a picture that must stay on the screen while a test looks at it.
class RepeatedAction {
public:
    RepeatedAction(std::function<void()> action, std::chrono::milliseconds every)
        : thread_([this, action = std::move(action), every] {
              while (!stop_) {
                  action();
                  std::this_thread::sleep_for(every);
              }
          }) {}
    RepeatedAction(const RepeatedAction&) = delete;
    RepeatedAction& operator=(const RepeatedAction&) = delete;
    ~RepeatedAction() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

}  // namespace zr::test
