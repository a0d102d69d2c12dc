#pragma once

namespace zr::platform {

// Gives the pages of memory the program has freed back to the system. The
// allocator keeps freed blocks for reuse, and a block in the middle of its
// heap is never returned by itself: after a burst of large, short-lived
// allocations (pictures decoded and cut at a window's start) the process
// would otherwise stay as large as at its peak.
void returnFreedMemory();

}  // namespace zr::platform
