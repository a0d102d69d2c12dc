#pragma once

#include "hid/device/device_state.hpp"

#include <cstdint>
#include <span>

namespace zr::hid {

using DeviceState = DEVICE_STATE;

// The five operations the service uses of the HID library, so the service
// can be run against a keyboard model in tests.
class DeviceLibrary {
public:
    virtual ~DeviceLibrary() = default;
    virtual void setFilter(const DeviceFilter& filter) = 0;
    virtual void setInputHandler(InputHandler handler) = 0;
    // Nonzero when started and a keyboard interface is present.
    virtual std::uint32_t startMonitoring(NotificationHandler notify) = 0;
    virtual void stopMonitoring() = 0;
    virtual void writeReport(std::uint32_t deviceId, std::span<const std::uint8_t, 64> report) = 0;
};

}  // namespace zr::hid
