/*
 * Turns bus packets into seqpacket messages and back. Each message is a four-byte header (kind,
 * interface number, payload size as u16 little-endian) followed by the payload. payloadSize fixes
 * each kind's size for both directions: Announce 8 bytes, either report kind kReportSize, Refused
 * none. For example, an Announce message is 4 + 8 = 12 bytes.
 */
#include "hid/device/bus_packet.hpp"

#include <algorithm>

namespace zr::hid {
namespace {

// Low byte first: 0x1234 is written as 0x34, 0x12.
void putU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

std::uint16_t getU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    // The caller must ensure that at + 1 is within the span.
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::optional<std::size_t> payloadSize(std::uint8_t kind) {
    switch (static_cast<BusKind>(kind)) {
    case BusKind::Announce: return kBusAnnounceSize;
    case BusKind::InputReport:
    case BusKind::OutputReport: return kReportSize;
    case BusKind::Refused: return 0;
    }
    // Any byte that is not a known kind, such as 0 or 5, has no size.
    return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> encodeBusPacket(const BusPacket& packet) {
    // An unknown kind is encoded with size 0, giving a header alone.
    const std::size_t size = payloadSize(static_cast<std::uint8_t>(packet.kind)).value_or(0);
    std::vector<std::uint8_t> out;
    out.reserve(kBusHeaderSize + size);
    out.push_back(static_cast<std::uint8_t>(packet.kind));
    out.push_back(packet.interfaceNumber);
    putU16(out, static_cast<std::uint16_t>(size));
    if (packet.kind == BusKind::Announce) {
        putU16(out, packet.info.vendorId);
        putU16(out, packet.info.productId);
        putU16(out, packet.info.usagePage);
        putU16(out, packet.info.usage);
    } else if (size == kReportSize) {
        out.insert(out.end(), packet.report.begin(), packet.report.end());
    }
    return out;
}

std::optional<BusPacket> decodeBusPacket(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kBusHeaderSize) return std::nullopt;
    const auto size = payloadSize(bytes[0]);
    // A packet needs a known kind, a size field equal to that kind's size and an exact total
    // length. An InputReport, for example, must be 4 + 64 = 68 bytes with 64 in its size field.
    if (!size || getU16(bytes, 2) != *size || bytes.size() != kBusHeaderSize + *size) return std::nullopt;

    BusPacket packet;
    packet.kind = static_cast<BusKind>(bytes[0]);
    packet.interfaceNumber = bytes[1];
    const auto payload = bytes.subspan(kBusHeaderSize);
    if (packet.kind == BusKind::Announce) {
        // The size checks above guarantee eight payload bytes here.
        packet.info = InterfaceInfo{getU16(payload, 0), getU16(payload, 2), getU16(payload, 4), getU16(payload, 6)};
    } else if (payload.size() == kReportSize) {
        std::copy(payload.begin(), payload.end(), packet.report.begin());
    }
    return packet;
}

BusPacket announcePacket(std::uint8_t interfaceNumber, const InterfaceInfo& info) {
    BusPacket packet;
    packet.kind = BusKind::Announce;
    packet.interfaceNumber = interfaceNumber;
    packet.info = info;
    return packet;
}

std::optional<BusPacket> reportPacket(BusKind kind, std::uint8_t interfaceNumber, std::span<const std::uint8_t> report) {
    // Only InputReport and OutputReport carry a report-sized payload, so any other kind is
    // rejected.
    if (payloadSize(static_cast<std::uint8_t>(kind)) != kReportSize || report.size() != kReportSize) return std::nullopt;
    BusPacket packet;
    packet.kind = kind;
    packet.interfaceNumber = interfaceNumber;
    std::copy(report.begin(), report.end(), packet.report.begin());
    return packet;
}

}  // namespace zr::hid
