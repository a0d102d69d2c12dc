#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace zr::hid {

// One arrival or removal of a keyboard interface.
#pragma pack(push, 1)
struct DeviceState {
    std::uint32_t state;      // 1 arrived, 0 removed
    std::uint32_t deviceId;   // low 16 bits address the interface
    std::uint32_t usage;      // in bits 16..31
    std::uint32_t usagePage;  // in bits 0..15
};
#pragma pack(pop)
static_assert(sizeof(DeviceState) == 16);

struct DeviceFilterRecord {
    std::uint32_t vendorId;
    std::uint32_t productId;
    std::uint32_t reserved1;
    std::uint32_t reserved2;
    std::uint32_t usagePage;
};
static_assert(sizeof(DeviceFilterRecord) == 20);

// The five operations the service uses of the HID library.
class DeviceLibrary {
public:
    using InputHandler = std::function<void(std::uint32_t identifier, std::span<const std::uint8_t> report)>;
    using Notification = std::function<void(const DeviceState& state)>;

    virtual ~DeviceLibrary() = default;
    virtual void setFilter(const DeviceFilterRecord& filter) = 0;
    virtual void setInputHandler(InputHandler handler) = 0;
    // Nonzero when started.
    virtual std::uint32_t startMonitoring(Notification notify) = 0;
    virtual void stopMonitoring() = 0;
    virtual void writeReport(std::uint32_t deviceId, std::span<const std::uint8_t, 64> report) = 0;
};

}  // namespace zr::hid
