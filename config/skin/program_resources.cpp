/*
 * Maps a bitmap resource number to its file under the program folder and loads it.
 */
#include "config/skin/program_resources.hpp"

#include "config/skin/skin_image.hpp"
#include "platform/folders.hpp"

#include <string>

namespace zr::skin {
namespace {

// Resource identifiers are 16-bit numbers; 0 names nothing.
constexpr int kLargestId = 0xFFFF;

}  // namespace

QImage ProgramBitmap(const std::filesystem::path& programFolder, int id) {
    // Zero, negative numbers and numbers above 65535 return an empty picture without reading any
    // file.
    if (id < 1 || id > kLargestId) return {};
    QImage bitmap;
    LoadSkinImage(platform::resolveProgramPath(programFolder, "res\\" + std::to_string(id) + ".bmp"), bitmap);
    return bitmap;
}

}  // namespace zr::skin
