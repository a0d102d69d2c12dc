#pragma once

#include <optional>

namespace zr::platform {

// Reads a Qt program's arguments before it opens anything, so that --help
// and --version work without a display: they print and give 0; an unknown
// option or an operand is told with the usage line and gives 2; nothing
// lets the program start. Qt's own options (-platform, -display, -style...)
// are left for QApplication. `program` is the name the program is known by.
std::optional<int> readQtCommandLine(int argc, char** argv, const char* program, const char* description);

}  // namespace zr::platform
