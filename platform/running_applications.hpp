#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zr::platform {

// The names under which rules find the user's own programs running now, each
// once (compared without regard to case), sorted. A launcher's process is
// named by its command name, which Wine and Proton set to the Windows
// program's file name. Processes of other users and those that end while
// being read are left out.
std::vector<std::string> runningApplications(const std::filesystem::path& proc = "/proc");

}  // namespace zr::platform
