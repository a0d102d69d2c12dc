#include "hid/device/interface_table.hpp"

#include <algorithm>

namespace zr::hid {

bool filterMatches(const DeviceFilter& filter, const InterfaceInfo& info) {
    auto fits = [](std::uint32_t wanted, std::uint16_t value) { return wanted == 0 || wanted == value; };
    return fits(filter.vendorId, info.vendorId) && fits(filter.productId, info.productId) &&
           fits(filter.usagePage, info.usagePage);
}

std::optional<std::uint16_t> InterfaceTable::add(const InterfaceInfo& info, ReportWriter writer) {
    if (!accepts(info)) return std::nullopt;
    const auto id = ids_.acquire();
    if (!id) return std::nullopt;
    entries_.push_back(Entry{*id, info, std::move(writer)});
    notify(kInterfaceArrived, *id, info);
    return id;
}

void InterfaceTable::remove(std::uint16_t id) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return;
    const InterfaceInfo info = it->info;
    entries_.erase(it);
    ids_.release(id);
    notify(kInterfaceRemoved, id, info);
}

void InterfaceTable::input(std::uint16_t id, std::span<const std::uint8_t> report) const {
    if (!inputHandler_ || find(id) == nullptr) return;
    // The handler may register a new handler (the service reopens the device
    // from within it); call a copy so the running one stays alive.
    const InputHandler handler = inputHandler_;
    handler(id, report);
}

bool InterfaceTable::write(std::uint32_t deviceId, std::span<const std::uint8_t> report) const {
    if (deviceId > 0xFFFF) return false;
    const Entry* entry = find(static_cast<std::uint16_t>(deviceId));
    if (entry == nullptr) return false;
    // The writer may end up removing the interface; call a copy.
    const ReportWriter writer = entry->writer;
    writer(report);
    return true;
}

void InterfaceTable::announceAll() const {
    // Handlers may add or remove interfaces while we walk; announce a snapshot
    // of what is still listed at each step.
    std::vector<std::uint16_t> ids;
    for (const Entry& e : entries_) ids.push_back(e.id);
    for (std::uint16_t id : ids) {
        if (const Entry* entry = find(id)) notify(kInterfaceArrived, id, entry->info);
    }
}

void InterfaceTable::clear() {
    for (const Entry& e : entries_) ids_.release(e.id);
    entries_.clear();
}

void InterfaceTable::notify(std::uint32_t state, std::uint16_t id, const InterfaceInfo& info) const {
    if (!notify_) return;
    const DEVICE_STATE record{state, id, static_cast<std::uint32_t>(info.usage) << 16, info.usagePage};
    const NotificationHandler handler = notify_;
    handler(record);
}

const InterfaceTable::Entry* InterfaceTable::find(std::uint16_t id) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

}  // namespace zr::hid
