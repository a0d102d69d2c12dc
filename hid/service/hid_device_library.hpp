#pragma once

#include "hid/device/hid_device.hpp"
#include "hid/service/device_library.hpp"

namespace zr::hid {

// The service's view of the HID library. Monitoring starts once and then
// keeps running; a later start reports whether a keyboard interface is
// present, so a send without a keyboard is dropped at once instead of paced
// to nowhere.
class HidDeviceLibrary final : public DeviceLibrary {
public:
    explicit HidDeviceLibrary(HidDevice& device) : device_(device) {}

    void setFilter(const DeviceFilter& filter) override { device_.setFilter(filter); }
    void setInputHandler(InputHandler handler) override { device_.setInputHandler(std::move(handler)); }
    std::uint32_t startMonitoring(NotificationHandler notify) override;
    void stopMonitoring() override;
    void writeReport(std::uint32_t deviceId, std::span<const std::uint8_t, 64> report) override {
        device_.writeReport(deviceId, report);
    }

private:
    HidDevice& device_;
    NotificationHandler notify_;
    int present_ = 0;
};

}  // namespace zr::hid
