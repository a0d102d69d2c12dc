// Any bytes as the copy-data block of a picture request to the on-screen
// display: it names a picture or says what is wrong, and never reads past it.
#include "platform/message.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zr::platform::OsdPathRead read = zr::platform::readOsdPathBlock({data, size});
    if ((read.fault == zr::platform::OsdBlockFault::None) == read.path.empty()) std::abort();
    if (read.fault == zr::platform::OsdBlockFault::None &&
        zr::platform::readOsdPathBlock(zr::platform::osdPathBlock(read.path)).fault != zr::platform::OsdBlockFault::None)
        std::abort();
    return 0;
}
