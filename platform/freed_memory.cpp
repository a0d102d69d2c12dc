/*
 * Calls glibc's malloc_trim to return free heap pages to the system.
 */
#include "platform/freed_memory.hpp"

#include <malloc.h>

namespace zr::platform {

void returnFreedMemory() { ::malloc_trim(0); }

}  // namespace zr::platform
