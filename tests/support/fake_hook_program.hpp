#pragma once

#include "config/skin/bmp_menu.hpp"
#include "config/skin/skin_documents.hpp"
#include "core/key_names.hpp"
#include "core/table_keyboard_layout.hpp"
#include "support/fake_pawl.hpp"
#include "support/temp_folder.hpp"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

namespace zr::test {

// A program folder of the test's own that holds everything the build put
// into build/bin (the skin, the texts, Keyboard.ini) but the real hook
// library: dialogs built on its documents load the fake one instead, which
// the test types keys into. Key names come from the built-in US layout, so
// they do not depend on the machine. The test target defines ZR_FAKE_PAWL.
class FakeHookProgram {
public:
    FakeHookProgram()
        : keyNames(std::filesystem::path(ZR_BIN_DIR) / "table.xml", std::make_unique<TableKeyboardLayout>()) {
        for (const auto& entry : std::filesystem::directory_iterator(ZR_BIN_DIR)) {
            if (entry.path().filename() != "Pawl.so")
                std::filesystem::create_symlink(entry.path(), folder_ / entry.path().filename().string());
        }
        documents = skin::LoadSkinDocuments(folder_.path());
        pawl = std::make_unique<FakePawl>(folder_.path());
    }

    const std::filesystem::path& programFolder() const { return folder_.path(); }
    std::unique_ptr<KeyNames> newKeyNames() const {
        return std::make_unique<KeyNames>(std::filesystem::path(ZR_BIN_DIR) / "table.xml",
                                          std::make_unique<TableKeyboardLayout>());
    }

    TempEnvironment environment;
    skin::SkinDocuments documents;
    skin::MenuSlot menus;
    KeyNames keyNames;
    std::unique_ptr<FakePawl> pawl;

private:
    TempFolder folder_;
};

// Once the next modal window of type Window is up, hands it to `act`, which
// ends it. Nothing happens when the next modal window is of another kind.
template <class Window>
void whenModal(std::function<void(Window&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        if (auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget())) act(*window);
    });
}

}  // namespace zr::test
