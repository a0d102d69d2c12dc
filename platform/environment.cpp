/*
 * Reads one environment variable, treating an empty value as unset.
 */
#include "platform/environment.hpp"

#include <cstdlib>

namespace zr::platform {

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace zr::platform
