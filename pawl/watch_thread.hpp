#pragma once

#include "core/unique_fd.hpp"

#include <functional>
#include <thread>
#include <vector>

namespace zr::pawl {

// A thread that waits on file descriptors and services them until it is
// destroyed: `service` runs once for every descriptor at the start and then
// whenever one becomes readable; it answers false to stop watching that one.
// The destructor wakes the thread and joins it, whatever it is doing.
class WatchThread {
public:
    WatchThread(std::vector<int> fds, std::function<bool(int fd)> service);
    WatchThread(const WatchThread&) = delete;
    WatchThread& operator=(const WatchThread&) = delete;
    ~WatchThread();

    bool running() const { return thread_.joinable(); }

private:
    void run();

    std::vector<int> fds_;
    std::function<bool(int fd)> service_;
    UniqueFd stop_;
    std::thread thread_;
};

}  // namespace zr::pawl
