#include "tools/osd/picture_place.hpp"

#include <system_error>

namespace zr::osd {

PicturePlace placeOf(const std::string& path, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path requested(path);
    if (!requested.is_absolute()) return PicturePlace::Outside;
    std::error_code error;
    const fs::path realFolder = fs::canonical(folder, error);
    if (error) return PicturePlace::Outside;
    const fs::path realPath = fs::weakly_canonical(requested, error);
    if (error) return PicturePlace::Missing;
    const fs::path relative = realPath.lexically_relative(realFolder);
    if (relative.empty() || *relative.begin() == "..") return PicturePlace::Outside;
    return fs::is_regular_file(realPath, error) ? PicturePlace::Inside : PicturePlace::Missing;
}

}  // namespace zr::osd
