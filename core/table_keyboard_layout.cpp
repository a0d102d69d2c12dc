#include "core/table_keyboard_layout.hpp"

#include <string_view>

namespace zr {
namespace {

// Runs of neighbouring positions and what they type on a US keyboard with
// Caps Lock on.
struct CharacterRun {
    std::uint8_t firstCode;
    std::u16string_view characters;
};

constexpr CharacterRun kUsRuns[] = {
    {0x02, u"1234567890-="}, {0x10, u"QWERTYUIOP[]"}, {0x1E, u"ASDFGHJKL;'`"},
    {0x2B, u"\\ZXCVBNM,./"}, {0x56, u"\\"},
};

}  // namespace

std::u16string TableKeyboardLayout::keyCharacter(ScanCode position) {
    if (position.extended) return {};
    for (const CharacterRun& run : kUsRuns) {
        if (position.code >= run.firstCode && position.code < run.firstCode + run.characters.size()) {
            return std::u16string(1, run.characters[position.code - run.firstCode]);
        }
    }
    return {};
}

}  // namespace zr
