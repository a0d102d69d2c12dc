#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>
#include <string_view>

namespace zr::bench {

// A "Name:   1234 kB" line of a file under /proc/PID, in kilobytes; -1 when absent.
inline long procKilobytes(pid_t pid, std::string_view file, std::string_view name) {
    std::ifstream lines("/proc/" + std::to_string(pid) + "/" + std::string(file));
    for (std::string line; std::getline(lines, line);)
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == ':')
            return std::stol(line.substr(name.size() + 1));
    return -1;
}

inline long residentKilobytes(pid_t pid) { return procKilobytes(pid, "status", "VmRSS"); }

// The process's proportional share of the pages it shares with others.
inline long proportionalKilobytes(pid_t pid) { return procKilobytes(pid, "smaps_rollup", "Pss"); }

}  // namespace zr::bench
