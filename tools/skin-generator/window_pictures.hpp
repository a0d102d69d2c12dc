#pragma once

#include "tools/skin-generator/window_layout.hpp"

#include <QImage>

namespace zr::skingen::winskin {

// The three pictures of a window section: the mask (pure white outside the
// window's shape, black inside), the background at rest and the lit
// background the program cuts hover and pressed pictures from.
struct WindowPictures {
    QImage mask;
    QImage normal;
    QImage over;
};

// Pages paint the main window's content panel behind themselves, moved to
// their place in it, so that they join it without a seam.
WindowPictures paintWindowPictures(const WindowLayout& layout);

}  // namespace zr::skingen::winskin
