#include "tools/skin-generator/generator.hpp"

namespace zr::skingen {

bool writeMenuPictures(const QDir&) { return true; }

}  // namespace zr::skingen
