#include "tools/skin-generator/generator.hpp"

namespace zr::skingen {

bool writeWindowSkins(const QDir&) { return true; }

}  // namespace zr::skingen
