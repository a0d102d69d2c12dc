#pragma once

#include <filesystem>
#include <string>

namespace zr::osd {

enum class PicturePlace { Inside, Outside, Missing };

struct PictureFile {
    PicturePlace place = PicturePlace::Missing;
    std::string bytes;  // the file's content when it lies inside
};

// Reads a requested picture when it is a file inside `folder`. The file is
// opened first and then the file that was opened is located (after links and
// "..", as the system followed them), so no request, and no link swapped in
// while it is served, reaches a file elsewhere. A relative path counts as
// elsewhere.
PictureFile readPicture(const std::string& path, const std::filesystem::path& folder);

}  // namespace zr::osd
