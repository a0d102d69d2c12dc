/*
 * Checks that a requested picture path leads into the OSD folder and returns its bytes only then.
 */
#include "tools/osd/picture_place.hpp"

#include "core/file_update.hpp"

#include <system_error>

namespace zr::osd {
namespace {

namespace fs = std::filesystem;

// For example, /p/OSD/a.png against /p/OSD gives "a.png", inside, while /p/b.png gives "../b.png",
// outside.
bool liesIn(const fs::path& realPath, const fs::path& realFolder) {
    const fs::path relative = realPath.lexically_relative(realFolder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

PictureFile readPicture(const std::string& path, const fs::path& folder) {
    const fs::path requested(path);
    // A relative path would depend on the working folder.
    if (!requested.is_absolute()) return {PicturePlace::Outside, {}};
    std::error_code error;
    const fs::path realFolder = fs::canonical(folder, error);
    if (error) return {PicturePlace::Outside, {}};
    PictureFile picture;
    fs::path opened;
    if (!readRegularFile(requested, picture.bytes, opened)) {
        // Nothing is shown; where the path leads only picks the words of the notice.
        const fs::path leadsTo = fs::weakly_canonical(requested, error);
        return {!error && liesIn(leadsTo, realFolder) ? PicturePlace::Missing : PicturePlace::Outside, {}};
    }
    // The check uses the path of the file actually opened, not the one requested.
    if (!liesIn(opened, realFolder)) return {PicturePlace::Outside, {}};
    picture.place = PicturePlace::Inside;
    return picture;
}

}  // namespace zr::osd
