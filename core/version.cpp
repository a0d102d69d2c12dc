/*
 * Returns the release string from ZR_SUITE_VERSION and builds the --version line around it.
 */
#include "core/version.hpp"

namespace zr {

std::string_view suiteVersion() { return ZR_SUITE_VERSION; }

std::string versionLine(std::string_view program) {
    return std::string(program) + " (ZR440 keyboard suite) " + std::string(suiteVersion());
}

}  // namespace zr
