#include "tools/skin-generator/generator.hpp"

namespace zr::skingen {

bool writeIcons(const QDir&) { return true; }

}  // namespace zr::skingen
