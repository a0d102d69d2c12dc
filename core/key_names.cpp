/*
 * Names virtual keys and macro events for display. A key first gets its key-name table entry; keys
 * not reserved to the table then take the character the current layout types at their scan code.
 * Mouse usages in macro events are named from the strings' VK section instead. KeyNames owns the
 * layout and loads the table on first use.
 */
#include "core/key_names.hpp"

#include "core/key_code_table.hpp"
#include "core/text_codec.hpp"

#include <cstdio>
#include <utility>

namespace zr {
namespace {

bool inRange(int value, int first, int last) { return value >= first && value <= last; }

// Keys that are always named from the table, never by a layout character.
bool isNamedByTable(int virtualKey) {
    return virtualKey == 8 || virtualKey == 9 || virtualKey == 12 || virtualKey == 13 || inRange(virtualKey, 16, 20) ||
           virtualKey == 27 || virtualKey == 29 || inRange(virtualKey, 32, 47) || inRange(virtualKey, 91, 93) ||
           inRange(virtualKey, 96, 123) || virtualKey == 144 || virtualKey == 145 || inRange(virtualKey, 160, 183) ||
           virtualKey == 255 || virtualKey == kVirtualKeyMouseLeft || virtualKey == kVirtualKeyMouseRight ||
           virtualKey == kVirtualKeyMouseMiddle;
}

std::string hexText(const char* format, int value) {
    char buffer[32];
    // The cast to unsigned matches the %x conversions that every format here uses.
    std::snprintf(buffer, sizeof buffer, format, static_cast<unsigned>(value));
    return buffer;
}

std::u16string layoutCharacter(int virtualKey, KeyboardLayout& layout) {
    const int scanCode = scanCodeOfVirtualKey(virtualKey);
    if (scanCode == 0) return {};
    // A key counts as extended when 0xE0 plus its scan code maps back to this same virtual key, so
    // the layout is asked about the E0 position rather than the plain key that shares the scan
    // code.
    const bool extended = distinctVirtualKeyOfScanCode(0xE000 | scanCode) == virtualKey;
    return layout.keyCharacter(ScanCode{static_cast<std::uint8_t>(scanCode), extended});
}

// The first character, whole even when it takes a surrogate pair. "&" is
// doubled, because button texts take a single one as a mnemonic mark.
std::u16string firstCharacter(const std::u16string& text) {
    // Needs non-empty text; layoutCharacter results reach here only when they are non-empty.
    if (text[0] == u'&') return u"&&";
    const bool pair = text.size() >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF;
    return text.substr(0, pair ? 2 : 1);
}

}  // namespace

std::u16string keyName(int virtualKey, XmlDocument& keyTable, KeyboardLayout& layout) {
    const std::u16string tableName = keyTable.lookupText("KEYTABLE", hexText("CODE_%02x", virtualKey));
    if (isNamedByTable(virtualKey)) {
        // Table-named keys never fall back to a layout character: with no table entry, virtual key
        // 27 shows as "VK:1b".
        return tableName.empty() ? asciiToUtf16(hexText("VK:%x", virtualKey)) : tableName;
    }
    const std::u16string name = tableName.empty() ? asciiToUtf16(hexText("%x", virtualKey)) : tableName;
    // A name that already carries "VK:" is returned as it stands, and the layout is not asked.
    if (name.find(u"VK:") != std::u16string::npos) return name;
    const std::u16string character = layoutCharacter(virtualKey, layout);
    // When the layout types a character, it wins over the table name or the bare hex, and only its
    // first character is kept.
    return character.empty() ? name : firstCharacter(character);
}

std::string_view mouseEventKey(const MacroEvent& event) {
    switch (event.key) {
        case kUsageMouseLeft: return "Left_Button";
        case kUsageMouseRight: return "Right_Button";
        case kUsageMouseMiddle: return "Middle_Button";
        // The action sets the wheel's direction: 0 means up, and any other value means down.
        case kUsageMouseWheel: return event.action == 0 ? "Mouse_Wheel_UP" : "Mouse_Wheel_DOWN";
        default: return {};
    }
}

std::u16string mouseEventName(const MacroEvent& event, XmlDocument& strings) {
    const std::string_view key = mouseEventKey(event);
    return key.empty() ? std::u16string() : strings.lookupText("VK", key);
}

std::u16string eventName(const MacroEvent& event, XmlDocument& strings, XmlDocument& keyTable,
                         KeyboardLayout& layout) {
    // Usages 240 to 243 are mouse events. Any other usage is mapped to a virtual key, which is 0
    // when none exists, and is then named like virtual key 0.
    if (event.key >= kUsageMouseLeft && event.key <= kUsageMouseWheel) return mouseEventName(event, strings);
    return keyName(virtualKeyFromUsage(event.key), keyTable, layout);
}

KeyNames::KeyNames(std::filesystem::path keyTableFile, std::unique_ptr<KeyboardLayout> layout)
    : keyTableFile_(std::move(keyTableFile)), layout_(std::move(layout)) {}

XmlDocument& KeyNames::keyTable() {
    // Filled on the first call and reused by every later one, so the table file is read only here.
    if (!keyTable_) {
        keyTable_.emplace();
        keyTable_->load(keyTableFile_);
    }
    return *keyTable_;
}

std::u16string KeyNames::keyName(int virtualKey) { return zr::keyName(virtualKey, keyTable(), *layout_); }

std::u16string KeyNames::eventName(const MacroEvent& event, XmlDocument& strings) {
    return zr::eventName(event, strings, keyTable(), *layout_);
}

}  // namespace zr
