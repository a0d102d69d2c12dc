#pragma once

namespace zr::test {

// Where Config's main window shows its pages, for tests that click into them
// from outside the program.
struct Place {
    int x = 0;
    int y = 0;
};
inline constexpr Place kMacroPagePlace{37, 106};
inline constexpr Place kKeyboardOnKeyPagePlace{63, 156};

}  // namespace zr::test
