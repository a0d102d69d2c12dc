#include "tools/skin-generator/generator.hpp"

namespace zr::skingen {

bool writeOsdPictures(const QDir&) { return true; }

}  // namespace zr::skingen
