#pragma once

#include "hid/device/device_state.hpp"
#include "hid/device/id_allocator.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace zr::hid {

// Sends one 64-byte report to an interface; failures are not reported.
using ReportWriter = std::function<void(std::span<const std::uint8_t> report)>;

// The interfaces that passed the filter, whichever source found them, in
// arrival order. Both sources go through here, so the service cannot tell a
// virtual keyboard from a real one: same filter, same ids, same records.
class InterfaceTable {
public:
    void setFilter(const DeviceFilter& filter) { filter_ = filter; }
    const DeviceFilter& filter() const { return filter_; }
    bool accepts(const InterfaceInfo& info) const { return filterMatches(filter_, info); }
    void setInputHandler(InputHandler handler) { inputHandler_ = std::move(handler); }
    void setNotificationHandler(NotificationHandler handler) { notify_ = std::move(handler); }

    // Lists an interface and announces its arrival. Nothing when the filter
    // refuses it or every id is taken.
    std::optional<std::uint16_t> add(const InterfaceInfo& info, ReportWriter writer);
    // Announces the removal of a listed interface; an id not listed does nothing.
    void remove(std::uint16_t id);
    // An input report of a listed interface, report number first.
    void input(std::uint16_t id, std::span<const std::uint8_t> report) const;
    // Hands the report to the interface the id names; false when none does.
    bool write(std::uint32_t deviceId, std::span<const std::uint8_t> report) const;

    // One arrival for every listed interface, in arrival order.
    void announceAll() const;
    // Forgets every interface without a notification.
    void clear();

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint16_t id;
        InterfaceInfo info;
        ReportWriter writer;
    };

    void notify(std::uint32_t state, std::uint16_t id, const InterfaceInfo& info) const;
    const Entry* find(std::uint16_t id) const;

    DeviceFilter filter_;
    InputHandler inputHandler_;
    NotificationHandler notify_;
    IdAllocator ids_;
    std::vector<Entry> entries_;
};

}  // namespace zr::hid
