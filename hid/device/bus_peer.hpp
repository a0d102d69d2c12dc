#pragma once

#include "hid/device/bus_packet.hpp"
#include "hid/device/interface_table.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace zr::hid {

// What the library knows of one virtual keyboard on the bus: the interfaces
// it announced, each listed in the interface table when the filter takes it.
// Socket-free, so that any sequence of packets can be fed to it.
class BusPeer {
public:
    // A peer plugs in at most this many interfaces.
    static constexpr std::size_t kMaxInterfaces = 16;

    using PacketSender = std::function<void(std::span<const std::uint8_t> packet)>;

    BusPeer(InterfaceTable& table, PacketSender send) : table_(table), send_(std::move(send)) {}
    BusPeer(const BusPeer&) = delete;
    BusPeer& operator=(const BusPeer&) = delete;

    // Handles one packet from the peer. False when it is refused: wrong size or
    // kind, an interface number announced twice or never, too many interfaces.
    bool receive(std::span<const std::uint8_t> bytes);

    // The peer left: each interface it plugged in is removed, in announce order.
    void leave();

private:
    struct Announced {
        std::uint8_t number;
        std::optional<std::uint16_t> id;  // none when the filter did not take it
    };

    bool announce(const BusPacket& packet);
    bool input(const BusPacket& packet);
    const Announced* find(std::uint8_t number) const;

    InterfaceTable& table_;
    PacketSender send_;
    std::vector<Announced> interfaces_;
};

}  // namespace zr::hid
