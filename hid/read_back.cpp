/*
 * Gathers read-reply bytes into one block, counting every byte up to the expected total but
 * copying only what fits the buffer.
 */
#include "hid/read_back.hpp"

#include <algorithm>

namespace zr {

void ReadBack::start(BlockKind kind, std::uint8_t profile, std::uint8_t index, std::uint64_t expected) {
    kind_ = kind;
    profile_ = profile;
    index_ = index;
    received_ = 0;
    expected_ = expected;
    // An expected count of zero leaves the read inactive.
    active_ = expected > 0;
}

bool ReadBack::append(std::span<const std::uint8_t> bytes) {
    // Bytes past the expected count are dropped: the 57-byte settings block arrives in one 62-byte
    // reply, taking 57 and completing.
    const std::uint64_t taken = std::min<std::uint64_t>(bytes.size(), expected_ - received_);
    if (received_ < buffer_.size()) {
        const std::uint64_t kept = std::min<std::uint64_t>(taken, buffer_.size() - received_);
        std::copy_n(bytes.begin(), kept, buffer_.begin() + static_cast<std::ptrdiff_t>(received_));
    }
    received_ += taken;
    return received_ >= expected_;
}

std::span<const std::uint8_t> ReadBack::block() const {
    // Shorter than expected when the range exceeded the buffer.
    return std::span<const std::uint8_t>(buffer_).first(std::min<std::uint64_t>(expected_, buffer_.size()));
}

}  // namespace zr
