#pragma once

#include "core/config_record.hpp"
#include "core/keyboard_layout.hpp"
#include "core/xml_document.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

// The text of a key from the key-name table (section "KEYTABLE", key
// "CODE_%02x"), or, for letters, digits and punctuation, the character the
// layout prints on it. Control, navigation, keypad and modifier keys always
// take the table's name, "VK:<hex>" when it lacks one.
std::u16string keyName(int virtualKey, XmlDocument& keyTable, KeyboardLayout& layout);

// The key of section "VK" that names a mouse event; empty for keyboard keys.
std::string_view mouseEventKey(const MacroEvent& event);

// The mouse's name of a macro event (section "VK"): empty for keyboard keys.
std::u16string mouseEventName(const MacroEvent& event, XmlDocument& strings);

// The name of a macro event's key: the mouse names, otherwise the key's name.
std::u16string eventName(const MacroEvent& event, XmlDocument& strings, XmlDocument& keyTable,
                         KeyboardLayout& layout);

// Key names for a program: the key-name table is read on the first name
// asked for and kept from then on.
class KeyNames {
public:
    KeyNames(std::filesystem::path keyTableFile, std::unique_ptr<KeyboardLayout> layout);

    std::u16string keyName(int virtualKey);
    std::u16string eventName(const MacroEvent& event, XmlDocument& strings);

private:
    XmlDocument& keyTable();

    std::filesystem::path keyTableFile_;
    std::unique_ptr<KeyboardLayout> layout_;
    std::optional<XmlDocument> keyTable_;
};

}  // namespace zr
