#pragma once

#include "hid/device/device_state.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zr::hid {

// One packet of the virtual bus, on which a virtual keyboard plugs its
// interfaces into the library. Every packet is one seqpacket message: a
// four-byte header (kind, the peer's own interface number, payload size as
// u16 little-endian) and a payload whose size the kind fixes.
enum class BusKind : std::uint8_t {
    Announce = 1,      // peer -> library: vendor, product, usage page, usage (u16 LE each)
    InputReport = 2,   // peer -> library: one 64-byte input report, without report number
    OutputReport = 3,  // library -> peer: one 64-byte report the service wrote
    Refused = 4,       // library -> peer, no payload: the bus is full; the connection closes
};

// The bus takes this many virtual keyboards at once; further ones are refused.
inline constexpr std::size_t kMaxBusPeers = 16;

inline constexpr std::size_t kBusHeaderSize = 4;
inline constexpr std::size_t kBusAnnounceSize = 8;
inline constexpr std::size_t kMaxBusPacket = kBusHeaderSize + kReportSize;

struct BusPacket {
    BusKind kind = BusKind::Announce;
    std::uint8_t interfaceNumber = 0;
    InterfaceInfo info;                          // Announce
    std::array<std::uint8_t, kReportSize> report{};  // InputReport, OutputReport

    bool operator==(const BusPacket&) const = default;
};

std::vector<std::uint8_t> encodeBusPacket(const BusPacket& packet);
// Nothing for a packet of an unknown kind or whose sizes do not agree.
std::optional<BusPacket> decodeBusPacket(std::span<const std::uint8_t> bytes);

BusPacket announcePacket(std::uint8_t interfaceNumber, const InterfaceInfo& info);
// Nothing unless the report is 64 bytes long.
std::optional<BusPacket> reportPacket(BusKind kind, std::uint8_t interfaceNumber, std::span<const std::uint8_t> report);

}  // namespace zr::hid
