#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zr::test {

// The profile of each SetProfile report that the virtual keyboard logged
// (zr440-vkbd --log), in order.
inline std::vector<int> profilesSent(const std::filesystem::path& log) {
    std::vector<int> profiles;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.size() >= 26 && line.compare(0, 4, "0605") == 0) profiles.push_back(std::stoi(line.substr(24, 2), nullptr, 16));
    return profiles;
}

}  // namespace zr::test
