#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zr::hid {

// The value of KEY in a uevent text ("KEY=value" lines, as sysfs shows them).
std::optional<std::string_view> ueventValue(std::string_view text, std::string_view key);

// A HID device's identity, from its HID_ID value ("0003:00000566:00003061":
// bus, vendor, product in hexadecimal).
struct HidId {
    std::uint16_t bus = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;

    bool operator==(const HidId&) const = default;
};

std::optional<HidId> parseHidId(std::string_view value);

}  // namespace zr::hid
