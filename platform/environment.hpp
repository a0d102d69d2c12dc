#pragma once

namespace zr::platform {

// Whether the environment variable is set to something: an empty value counts as unset.
bool environmentSet(const char* name);

}  // namespace zr::platform
