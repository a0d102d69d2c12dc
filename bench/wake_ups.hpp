#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace zr::bench
