/*
 * Tests reading and writing the 20-character name field of a MacroSlot, and naming events and
 * functions through the skin's strings and the key-name table.
 */
#include "config/pages/macro_slot_text.hpp"

#include "core/key_names.hpp"
#include "core/table_keyboard_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace zr::config {
namespace {

std::unique_ptr<MacroSlot> emptySlot() {
    auto slot = std::make_unique<MacroSlot>();
    std::memset(slot.get(), 0, sizeof(MacroSlot));
    return slot;
}

TEST(MacroSlotName, ANameFillingTheWholeFieldIsReadWithoutATerminator) {
    auto slot = emptySlot();
    std::fill(std::begin(slot->name), std::end(slot->name), u'x');
    // A field filled to its end is read as all 20 characters.
    EXPECT_EQ(MacroSlotName(*slot), QString(20, u'x'));

    SetMacroSlotName(*slot, QStringLiteral("Greet"));
    EXPECT_EQ(MacroSlotName(*slot), QStringLiteral("Greet"));
    EXPECT_EQ(slot->name[5], u'\0');
    // Writing a shorter name clears the rest of the field, including the last place.
    EXPECT_EQ(slot->name[19], u'\0');

    SetMacroSlotName(*slot, QString(30, u'y'));
    // A longer name is cut to 19 characters, leaving room for the terminator.
    EXPECT_EQ(MacroSlotName(*slot), QString(19, u'y'));
}

TEST(MacroEventNames, MiceByTheStringTableKeysByTheirNames) {
    const skin::SkinDocuments documents = skin::LoadSkinDocuments(ZR_BIN_DIR);
    KeyNames keyNames(std::filesystem::path(ZR_BIN_DIR) / "table.xml", std::make_unique<TableKeyboardLayout>());
    const EventNamer name = MacroEventNamer(documents, keyNames);
    // Keys 243 and 240 are named from the skin's VK strings, and a press and a release of 243 get
    // different names.
    EXPECT_EQ(name({0, 243, 0}), documents.string(u"VK", u"Mouse_Wheel_UP"));
    EXPECT_EQ(name({1, 243, 0}), documents.string(u"VK", u"Mouse_Wheel_DOWN"));
    EXPECT_EQ(name({0, 240, 0}), documents.string(u"VK", u"Left_Button"));
    EXPECT_FALSE(name({1, 243, 0}).isEmpty());
    EXPECT_EQ(name({0, 0x04, 0}), QStringLiteral("A"));
    // Key 0xE1 is named as virtual key 0xA0 in the key-name table.
    EXPECT_EQ(name({0, 0xE1, 0}), QString::fromStdU16String(keyNames.keyName(0xA0)));
    EXPECT_EQ(FunctionText(documents, 95), documents.string(u"FUNCTION", u"OF_SAVE_AS"));
    // A function with no entry has empty text.
    EXPECT_TRUE(FunctionText(documents, 33).isEmpty());
}

}  // namespace
}  // namespace zr::config
