// Any sequence of packets from a virtual keyboard: each is decoded and
// handled against the interface table, and the keyboard then leaves. Nothing
// may crash, and every listed interface must leave with it.
#include "hid/device/bus_peer.hpp"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zr::hid;
    InterfaceTable table;
    table.setFilter(DeviceFilter{0x0566, 0x3061, 1, 1, 0xFF00});
    std::size_t arrivals = 0;
    std::size_t removals = 0;
    table.setNotificationHandler([&](const DEVICE_STATE& s) { ++(s.state == kInterfaceArrived ? arrivals : removals); });
    table.setInputHandler([&](std::uint32_t, std::span<const std::uint8_t> report) {
        if (report.size() != kReportSize + 1 || report[0] != 0) std::abort();
    });
    BusPeer peer(table, [](std::span<const std::uint8_t> packet) {
        if (!decodeBusPacket(packet)) std::abort();
    });

    // Each packet is preceded by its length byte; the library writes back to
    // every listed interface now and then.
    std::span<const std::uint8_t> input(data, size);
    const std::uint8_t report[kReportSize] = {};
    while (!input.empty()) {
        const std::size_t length = std::min<std::size_t>(input[0], input.size() - 1);
        peer.receive(input.subspan(1, length));
        input = input.subspan(1 + length);
        for (std::uint32_t id = 1; id <= BusPeer::kMaxInterfaces; ++id) table.write(id, report);
    }
    peer.leave();
    if (table.size() != 0 || arrivals != removals || arrivals > BusPeer::kMaxInterfaces) std::abort();
    return 0;
}
