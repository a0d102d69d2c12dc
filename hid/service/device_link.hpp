#pragma once

#include "hid/service/device_library.hpp"
#include "hid/service/diagnostics.hpp"
#include "hid/service/scheduler.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace zr::hid {

// What the device link tells the service.
class LinkEvents {
public:
    virtual ~LinkEvents() = default;
    // The keyboard arrived (true) or is gone (false).
    virtual void presenceChanged(bool present) = 0;
    // Half a second after an arrival: time to read the keyboard's settings.
    virtual void arrivalSettled() = 0;
    // An input report, report number first, from the library's interface `identifier`.
    virtual void input(std::uint32_t identifier, std::span<const std::uint8_t> report) = 0;
};

// Keeps the list of the keyboard's interfaces that are present and picks the
// one that receives reports.
class DeviceLink {
public:
    static constexpr std::uint32_t kVendorId = 0x0566;
    static constexpr std::uint32_t kProductId = 0x3061;
    static constexpr std::uint16_t kReportUsagePage = 0xFF00;
    static constexpr Duration kArrivalDelay{500};

    DeviceLink(DeviceLibrary& library, Scheduler& scheduler, LinkEvents& events, Diagnostics& diagnostics)
        : library_(library), scheduler_(scheduler), events_(events), diagnostics_(diagnostics) {}

    bool openDevice();
    bool open() const { return deviceOpen_ != 0; }
    // The first interface with the report usage page, else the last one, else 0.
    std::uint16_t reportDeviceId() const;
    void notify(const DeviceState& state);
    void write(std::span<const std::uint8_t, 64> report);

    const std::vector<DeviceState>& interfaces() const { return list_; }

private:
    void arrival(const DeviceState& state);
    void removal(const DeviceState& state);
    void debugLine(const char* what, const DeviceState& state);

    DeviceLibrary& library_;
    Scheduler& scheduler_;
    LinkEvents& events_;
    Diagnostics& diagnostics_;
    std::uint32_t deviceOpen_ = 0;
    std::vector<DeviceState> list_;
    std::optional<Scheduler::TimerId> arrivalTimer_;
};

}  // namespace zr::hid
