#pragma once

#include <QImage>

#include <filesystem>

namespace zr::skin {

// The bitmap resource `id` of the program: "res\<id>.bmp" in the program
// folder. An empty picture when the identifier cannot name a resource or the
// file is missing or unreadable.
QImage ProgramBitmap(const std::filesystem::path& programFolder, int id);

}  // namespace zr::skin
