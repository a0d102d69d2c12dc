// Any bytes as a datagram to a titled window: it decodes or is refused, and
// a decoded message encodes back to the same bytes.
#include "platform/message.hpp"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> datagram(data, size);
    const auto message = zr::platform::decodeMessage(datagram);
    if (!message) return 0;
    const std::vector<std::uint8_t> again = zr::platform::encodeMessage(*message);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    zr::platform::osdPathFromBlock(message->copyData);
    return 0;
}
