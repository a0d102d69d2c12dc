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

WindowPictures paintWindowPictures(const WindowLayout& layout);

// The main window's content panel, painted in main-window coordinates; the
// pages paint it too, moved to their place, so that they join it seamlessly.
void paintContentPanel(QPainter& painter, const QRect& panel);

}  // namespace zr::skingen::winskin
