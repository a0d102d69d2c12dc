#pragma once

#include "hid/memory_map.hpp"

#include <array>
#include <cstdint>
#include <span>

namespace zr {

// Reassembles one block from the read replies, which carry no address: each
// reply is taken as the next bytes of the range being read. The buffer has
// the size of the largest block; a longer range is counted through to its
// end but only its beginning is kept, since no block of that size exists.
class ReadBack {
public:
    void start(BlockKind kind, std::uint8_t profile, std::uint8_t index, std::uint64_t expected);
    void stop() { active_ = false; }

    // Takes the next reply bytes, dropping any beyond the expected count.
    // True when the block is complete.
    bool append(std::span<const std::uint8_t> bytes);

    bool active() const { return active_; }
    BlockKind kind() const { return kind_; }
    std::uint8_t profile() const { return profile_; }
    std::uint8_t index() const { return index_; }
    std::uint64_t received() const { return received_; }
    std::uint64_t expected() const { return expected_; }
    // The block as far as it was kept.
    std::span<const std::uint8_t> block() const;

private:
    std::array<std::uint8_t, kLargestBlock> buffer_{};
    BlockKind kind_ = BlockKind::settings;
    std::uint8_t profile_ = 0;
    std::uint8_t index_ = 0;
    bool active_ = false;
    std::uint64_t received_ = 0;
    std::uint64_t expected_ = 0;
};

}  // namespace zr
