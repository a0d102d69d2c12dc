#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace zr::hid {

// What the service asks the library to look for: vendor and product ids, two
// fields the service always sets to 1 (kept, not interpreted) and the usage
// page of the interface it talks to. A zero vendor, product or usage page
// matches any value.
struct DeviceFilter {
    std::uint32_t vendorId = 0;
    std::uint32_t productId = 0;
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    std::uint32_t usagePage = 0;
};
static_assert(sizeof(DeviceFilter) == 20);
static_assert(offsetof(DeviceFilter, usagePage) == 16);

// The record of one arrival or removal, as the device link keeps it in its list.
struct DEVICE_STATE {
    std::uint32_t state = 0;     // 1 arrived, 0 removed
    std::uint32_t deviceId = 0;  // low 16 bits address the interface in writes
    std::uint32_t usage = 0;     // usage in bits 16..31
    std::uint32_t usagePage = 0; // usage page in bits 0..15
};
static_assert(sizeof(DEVICE_STATE) == 16);
static_assert(offsetof(DEVICE_STATE, state) == 0);
static_assert(offsetof(DEVICE_STATE, deviceId) == 4);
static_assert(offsetof(DEVICE_STATE, usage) == 8);
static_assert(offsetof(DEVICE_STATE, usagePage) == 12);

inline constexpr std::uint32_t kInterfaceArrived = 1;
inline constexpr std::uint32_t kInterfaceRemoved = 0;

// Every report the service writes, and every input report's data after its
// report number, is this long.
inline constexpr std::size_t kReportSize = 64;

// What one interface says about itself, whichever source found it.
struct InterfaceInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;

    bool operator==(const InterfaceInfo&) const = default;
};

bool filterMatches(const DeviceFilter& filter, const InterfaceInfo& info);

// Called for every input report: the interface's id, then the report starting
// with its report number. The data is valid during the call only.
using InputHandler = std::function<void(std::uint32_t identifier, std::span<const std::uint8_t> report)>;

// Called for every arrival and removal while monitoring; the record is valid
// during the call only.
using NotificationHandler = std::function<void(const DEVICE_STATE& state)>;

}  // namespace zr::hid
