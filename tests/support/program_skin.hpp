#pragma once

#include "config/skin/bmp_menu.hpp"
#include "config/skin/skin_documents.hpp"
#include "support/temp_folder.hpp"

#include <filesystem>

namespace zr::test {

// The skin the build drew into the program folder (build/bin), with data and
// runtime folders of its own, and the program's one drop-down menu slot:
// what every page of the configuration program is built from.
class ProgramSkin {
public:
    static std::filesystem::path programFolder() { return ZR_BIN_DIR; }

    TempEnvironment environment;
    skin::SkinDocuments documents = skin::LoadSkinDocuments(programFolder());
    skin::MenuSlot menus;
};

}  // namespace zr::test
