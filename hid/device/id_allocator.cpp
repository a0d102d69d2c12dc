/*
 * Ids rotate from next_ through 1..0xFFFF, skipping those in use; acquire gives up after one full
 * lap.
 */
#include "hid/device/id_allocator.hpp"

namespace zr::hid {

std::optional<std::uint16_t> IdAllocator::acquire() {
    constexpr std::uint32_t kIds = 0xFFFF;  // 1..0xFFFF
    for (std::uint32_t tries = 0; tries < kIds; ++tries) {
        const std::uint16_t id = next_;
        // After 0xFFFF comes 1, so 0 is skipped.
        next_ = next_ == 0xFFFF ? 1 : static_cast<std::uint16_t>(next_ + 1);
        if (used_.insert(id).second) return id;
    }
    return std::nullopt;
}

void IdAllocator::release(std::uint16_t id) { used_.erase(id); }

}  // namespace zr::hid
