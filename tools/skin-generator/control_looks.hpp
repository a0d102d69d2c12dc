#pragma once

#include "tools/skin-generator/window_layout.hpp"

#include <QPainter>

namespace zr::skingen::winskin {

// A control's picture at rest goes into the normal background; its lit
// picture into the over background, from which the program cuts the hover
// and pressed states (and the checked state of toggles and radio groups).
enum class Look { Rest, Over };

// Paints the control into its rectangle and nowhere else.
void paintControl(QPainter& painter, const Control& control, Look look);

}  // namespace zr::skingen::winskin
