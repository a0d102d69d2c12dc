#pragma once

#include <filesystem>
#include <string>

namespace zr::osd {

enum class PicturePlace { Inside, Outside, Missing };

// Where a requested picture lies: a file inside `folder` (after following
// links and "..", so no request reaches a file elsewhere), somewhere else, or
// nowhere. A relative path counts as elsewhere.
PicturePlace placeOf(const std::string& path, const std::filesystem::path& folder);

}  // namespace zr::osd
