#pragma once

#include "config/skin/skin_documents.hpp"
#include "core/key_names.hpp"
#include "core/table_keyboard_layout.hpp"
#include "support/fake_pawl.hpp"
#include "support/temp_folder.hpp"

#include <filesystem>
#include <memory>

namespace zr::test {

// The build's own skin and texts, seen from a program folder of the test's
// own whose hook library is the fake one; key names from the built-in US
// layout, so they do not depend on the machine.
class PopupFixture {
public:
    PopupFixture()
        : keyNames(std::filesystem::path(ZR_BIN_DIR) / "table.xml", std::make_unique<TableKeyboardLayout>()) {
        std::filesystem::create_directory_symlink(std::filesystem::path(ZR_BIN_DIR) / "skins", folder_ / "skins");
        documents = skin::LoadSkinDocuments(ZR_BIN_DIR);
        documents.programFolder = folder_.path();
    }

    const std::filesystem::path& programFolder() const { return folder_.path(); }

    TempEnvironment environment;
    skin::SkinDocuments documents;
    KeyNames keyNames;

private:
    TempFolder folder_;
};

}  // namespace zr::test
