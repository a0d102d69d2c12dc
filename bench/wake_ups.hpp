#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace zr::bench {

// Context switches of every thread of a process so far: each wake-up is one.
inline long wakeUps(pid_t pid) {
    long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos) total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

// How often the process woke up while the caller slept for `time`.
inline long wakeUpsDuring(pid_t pid, std::chrono::seconds time) {
    const long before = wakeUps(pid);
    std::this_thread::sleep_for(time);
    return wakeUps(pid) - before;
}

}  // namespace zr::bench
