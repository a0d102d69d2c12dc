#include "hid/device/hid_device.hpp"

#include "hid/device/bus_client.hpp"
#include "hid/device/bus_server.hpp"
#include "hid/device/udev_source.hpp"

namespace zr::hid {

HidDevice::HidDevice(asio::io_context& loop) : loop_(loop) {}

HidDevice::~HidDevice() { stopMonitoring(); }

void HidDevice::setFilter(const DeviceFilter& filter) { table_.setFilter(filter); }

void HidDevice::setInputHandler(InputHandler handler) { table_.setInputHandler(std::move(handler)); }

bool HidDevice::startMonitoring(NotificationHandler handler) {
    table_.setNotificationHandler(std::move(handler));
    if (monitoring()) {
        table_.announceAll();
        return true;
    }
    if (const auto path = busPath_ ? busPath_ : busSocketPath()) bus_ = BusServer::start(loop_, table_, *path);
    if (udevEnabled_) udev_ = UdevSource::start(loop_, table_);
    const bool started = monitoring();
    // The arrival handler may stop monitoring while the present nodes are
    // announced; the source then ends the walk and the local copy keeps it
    // alive until it has.
    if (auto udev = udev_) udev->announcePresent();
    return started;
}

void HidDevice::stopMonitoring() {
    table_.clear();
    if (auto udev = std::exchange(udev_, nullptr)) udev->shutdown();
    if (auto bus = std::exchange(bus_, nullptr)) bus->shutdown();
}

void HidDevice::writeReport(std::uint32_t deviceId, std::span<const std::uint8_t> report) {
    if (report.size() != kReportSize) return;
    table_.write(deviceId & 0xFFFF, report);
}

}  // namespace zr::hid
