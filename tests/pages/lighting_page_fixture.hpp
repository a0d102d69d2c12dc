#pragma once

#include "config/pages/keyboard_dlg.hpp"
#include "config/skin/control_messages.hpp"
#include "core/config_record.hpp"
#include "support/program_skin.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zr::test {

// A lighting page of the main window with the keyboard picture beside it,
// on the program's skin, editing the normal-mode block of a default record.
template <class Page>
class LightingPageTest : public ::testing::Test {
protected:
    LightingPageTest() {
        setDefaults(record);
        main.resize(900, 524);
        main.show();
        page.show();
        keyboard.show();
    }

    LightBlock& block() { return record.normalLight; }
    // The page's drop-down list reports the item `id` chosen.
    void choose(int id) { platform::sendMessage(&page, msg::kMenuChoice, 0xFFFF, msg::makeLong(0, id)); }
    std::vector<int> checkedKeys() {
        std::vector<int> found;
        for (int i = 0; i < kKeyCount; ++i)
            if (keyboard.key(i).checked) found.push_back(i);
        return found;
    }

    ProgramSkin skin;
    ConfigRecord record;
    QWidget main;
    config::CKeyboardDlg keyboard{skin.documents, skin.menus, &main};
    Page page{skin.documents, skin.menus, &main};
};

}  // namespace zr::test
