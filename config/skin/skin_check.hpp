#pragma once

#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace zr::skin {

// A skin file the program cannot do without, and what is wrong with it.
struct SkinFault {
    std::filesystem::path file;
    std::string problem;  // "the file is missing", "it is not a well-formed XML document", ...
};

// Checks, before any window is built, the files every window is drawn from:
// "Skins.xml" and "Buttons.xml" are there and well-formed, "Skins.xml" names
// the background of every window, and every picture it names (and the Enter
// key's mask) is there and holds a picture. Only picture headers are read, so
// the check costs little of the start. The first fault found; none when all
// is well.
std::optional<SkinFault> FindSkinFault(const std::filesystem::path& programFolder);

// The one box that says which file is missing or broken: the skin machinery's
// "error", with the file and its fault below it.
void ShowSkinFault(const SkinFault& fault, QWidget* parent = nullptr);

}  // namespace zr::skin
