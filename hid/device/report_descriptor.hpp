#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zr::hid {

// One top-level collection of a HID report descriptor: its usage page and
// usage, and the report numbers of its first input and output reports (0 when
// the device does not number its reports).
struct TopCollection {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::uint8_t inputReportId = 0;
    std::uint8_t outputReportId = 0;

    bool operator==(const TopCollection&) const = default;
};

struct DescriptorSummary {
    std::vector<TopCollection> collections;
    // Whether any report carries a report number; the kernel then keeps it in
    // front of every report read and expects it in front of every report written.
    bool numbered = false;
};

// Reads the short and long items of a report descriptor, as the kernel shows
// it in sysfs. Parsing stops at the first truncated item and keeps what came
// before; nothing when no top-level collection was found.
std::optional<DescriptorSummary> parseReportDescriptor(std::span<const std::uint8_t> descriptor);

}  // namespace zr::hid
