/*
 * Tracks the keyboard's HID interfaces as the library reports them arriving and leaving, and turns
 * that into presence and settle events for the service. openDevice installs the filter and input
 * handler before monitoring starts; notify routes each notice to arrival or removal, which share
 * the interface list and the open flag; write sends every report to the interface reportDeviceId
 * picks from that list.
 */
#include "hid/service/device_link.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace zr::hid {
namespace {

// Only the low 16 bits count, both for matching a removal to its interface and for the report
// target.
std::uint16_t idOf(const DeviceState& state) { return static_cast<std::uint16_t>(state.deviceId & 0xFFFF); }
std::uint16_t usagePageOf(const DeviceState& state) { return static_cast<std::uint16_t>(state.usagePage & 0xFFFF); }

}  // namespace

void DeviceLink::debugLine(const char* what, const DeviceState& state) {
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%s:dwDeviceID=%x,usage:0x%x,uagePage:0x%x\n", what, idOf(state),
                                state.usage >> 16, usagePageOf(state));
    // snprintf returns the untruncated length, so a longer line is cut to what the buffer holds,
    // less its null.
    if (n > 0) diagnostics_.debug(std::string_view(line, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof line - 1)));
}

bool DeviceLink::openDevice() {
    if (deviceOpen_ != 0) library_.stopMonitoring();
    library_.setFilter(DeviceFilter{kVendorId, kProductId, 1, 1, kReportUsagePage});
    library_.setInputHandler(
        [this](std::uint32_t identifier, std::span<const std::uint8_t> report) { events_.input(identifier, report); });
    deviceOpen_ = library_.startMonitoring([this](const DeviceState& state) { notify(state); });
    return deviceOpen_ != 0;
}

std::uint16_t DeviceLink::reportDeviceId() const {
    for (const DeviceState& state : list_) {
        if (usagePageOf(state) == kReportUsagePage) return idOf(state);
    }
    return list_.empty() ? 0 : idOf(list_.back());
}

void DeviceLink::notify(const DeviceState& state) {
    if (state.state == 1) arrival(state);
    else if (state.state == 0) removal(state);
}

void DeviceLink::write(std::span<const std::uint8_t, 64> report) { library_.writeReport(reportDeviceId(), report); }

void DeviceLink::arrival(const DeviceState& state) {
    debugLine("MONITOROPEN", state);
    // The keyboard arrives as several interfaces; only the first is an arrival
    // of the keyboard, the others must not look like a replug to a transfer.
    const bool arrived = list_.empty();
    list_.push_back(state);
    deviceOpen_ = 1;
    // Each arrival restarts the delay, so arrivalSettled fires once, kArrivalDelay after the last
    // interface arrives.
    if (arrivalTimer_) scheduler_.cancel(*arrivalTimer_);
    arrivalTimer_ = scheduler_.after(kArrivalDelay, [this] {
        arrivalTimer_.reset();
        events_.arrivalSettled();
    });
    if (arrived) events_.presenceChanged(true);
}

void DeviceLink::removal(const DeviceState& state) {
    debugLine("MONITORCLOSE", state);
    const bool wasEmpty = list_.empty();
    for (auto it = list_.begin(); it != list_.end(); ++it) {
        if (idOf(*it) == idOf(state)) {
            list_.erase(it);
            break;
        }
    }
    // Presence is lost when the last interface leaves while open, or when a removal comes with the
    // list already empty.
    if ((list_.empty() && deviceOpen_ != 0) || wasEmpty) {
        deviceOpen_ = 0;
        events_.presenceChanged(false);
    }
}

}  // namespace zr::hid
