#pragma once

#include <QImage>

namespace zr::skingen::winskin {

// The pictures of the keyboard section, all of the keyboard picture's size:
// its shape, the keys at rest, the keys chosen (hover, pressed and checked
// are cut from it), the keys unlit and the keys fully lit, which the program
// blends over the unlit ones for every light level and for breathing. And
// the shape of the L-shaped Enter key, of its rectangle's size.
struct KeyboardPictures {
    QImage mask;
    QImage normal;
    QImage over;
    QImage unlit;
    QImage lit;
    QImage enterMask;
};

KeyboardPictures paintKeyboardPictures();

}  // namespace zr::skingen::winskin
