#pragma once

#include "hid/device/device_state.hpp"
#include "hid/device/interface_table.hpp"

#include <asio/io_context.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace zr::hid {

class BusServer;
class UdevSource;

// The HID library of the device service: finds the keyboard's interfaces,
// announces their arrival and removal, delivers input reports and writes
// reports. Interfaces come from udev and hidraw (real keyboards) and from the
// virtual bus (virtual keyboards) alike. Everything happens on the given
// loop: the handlers are called from it, and the library runs no thread.
// Handlers may call any operation except destroying the library.
class HidDevice {
public:
    explicit HidDevice(asio::io_context& loop);
    ~HidDevice();
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    // Applies to interfaces that arrive from now on.
    void setFilter(const DeviceFilter& filter);
    void setInputHandler(InputHandler handler);

    // Starts watching for interfaces: one arrival for every matching interface
    // present, then one for each that comes and one removal for each that
    // goes. True when udev or the virtual bus could be watched. Starting
    // again while monitoring keeps what is present and announces it again.
    bool startMonitoring(NotificationHandler handler);
    // Stops watching, closes every interface, and notifies nothing more.
    void stopMonitoring();

    // Sends a 64-byte report to the interface with that id (low 16 bits);
    // other lengths and unknown ids are dropped.
    void writeReport(std::uint32_t deviceId, std::span<const std::uint8_t> report);

    bool monitoring() const { return udev_ != nullptr || bus_ != nullptr; }

    // Where the virtual bus listens; by default "hid-bus" in the runtime folder.
    void setBusSocketPath(std::filesystem::path path) { busPath_ = std::move(path); }
    // Whether real keyboards are watched; tests of the virtual bus turn it off.
    void setUdevEnabled(bool enabled) { udevEnabled_ = enabled; }

private:
    asio::io_context& loop_;
    InterfaceTable table_;
    std::shared_ptr<UdevSource> udev_;
    std::shared_ptr<BusServer> bus_;
    std::optional<std::filesystem::path> busPath_;
    bool udevEnabled_ = true;
};

}  // namespace zr::hid
