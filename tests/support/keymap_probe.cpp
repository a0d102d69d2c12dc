// Prints what the desktop's keymap types on the keys right of T and right of
// left Shift (Y and Z on a US keyboard), as the programs name keys.
#include "core/text_codec.hpp"
#include "platform/xkb_keyboard_layout.hpp"

#include <cstdio>

int main() {
    const auto layout = zr::platform::systemKeyboardLayout();
    const std::u16string keys = layout->keyCharacter({0x15, false}) + layout->keyCharacter({0x2C, false});
    std::printf("%s\n", zr::utf16ToUtf8(keys).c_str());
    return 0;
}
