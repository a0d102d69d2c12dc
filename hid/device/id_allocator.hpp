#pragma once

#include <cstdint>
#include <optional>
#include <set>

namespace zr::hid {

// Hands out 16-bit interface ids, unique among the interfaces present. Id 0 is
// never given: the service addresses its reports to 0 when it knows no
// interface. A freed id comes back only after every other free one has been
// used, so a write meant for an interface that just left never reaches the
// next one.
class IdAllocator {
public:
    std::optional<std::uint16_t> acquire();
    void release(std::uint16_t id);
    bool inUse(std::uint16_t id) const { return used_.contains(id); }

private:
    std::set<std::uint16_t> used_;
    std::uint16_t next_ = 1;
};

}  // namespace zr::hid
