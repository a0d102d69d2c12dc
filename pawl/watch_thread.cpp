#include "pawl/watch_thread.hpp"

#include <poll.h>
#include <sys/eventfd.h>

#include <cerrno>
#include <cstdint>

namespace zr::pawl {

WatchThread::WatchThread(std::vector<int> fds, std::function<bool(int fd)> service)
    : fds_(std::move(fds)), service_(std::move(service)), stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (stop_) thread_ = std::thread([this] { run(); });
}

WatchThread::~WatchThread() {
    if (!thread_.joinable()) return;
    const std::uint64_t one = 1;
    // A full counter still wakes the thread, so a failed write changes nothing.
    [[maybe_unused]] const auto written = ::write(stop_.get(), &one, sizeof one);
    thread_.join();
}

void WatchThread::run() {
    std::vector<pollfd> watched;
    watched.push_back({stop_.get(), POLLIN, 0});
    for (const int fd : fds_) {
        if (service_(fd)) watched.push_back({fd, POLLIN, 0});
    }
    while (true) {
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[0].revents != 0) return;
        for (auto it = watched.begin() + 1; it != watched.end();) {
            const bool keep = it->revents == 0 || ((it->revents & POLLIN) != 0 && service_(it->fd));
            it->revents = 0;
            it = keep ? it + 1 : watched.erase(it);
        }
    }
}

}  // namespace zr::pawl
