/*
 * Decodes raw packets from one virtual keyboard and acts on them. An Announce registers an
 * interface in the interface table, and an InputReport is passed to the table under that
 * interface's id. Reports the table writes to an interface go back through send_ as OutputReport
 * packets. The announced interfaces are kept in announce order for leave().
 */
#include "hid/device/bus_peer.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace zr::hid {

bool BusPeer::receive(std::span<const std::uint8_t> bytes) {
    const auto packet = decodeBusPacket(bytes);
    if (!packet) return false;
    switch (packet->kind) {
    case BusKind::Announce: return announce(*packet);
    case BusKind::InputReport: return input(*packet);
    case BusKind::OutputReport:
    // These kinds travel only from the library to the peer, so receiving one is refused.
    case BusKind::Refused: return false;
    }
    return false;
}

void BusPeer::leave() {
    // The list is emptied before the table is told, so the peer has no interfaces while they are
    // being removed.
    const std::vector<Announced> leaving = std::exchange(interfaces_, {});
    for (const Announced& a : leaving) {
        if (a.id) table_.remove(*a.id);
    }
}

bool BusPeer::announce(const BusPacket& packet) {
    // A repeated interface number, or a 17th interface, is refused and nothing is added.
    if (find(packet.interfaceNumber) != nullptr || interfaces_.size() >= kMaxInterfaces) return false;
    const std::uint8_t number = packet.interfaceNumber;
    // The writer captures a copy of send_ and the number, not the peer itself.
    const auto id = table_.add(packet.info, [send = send_, number](std::span<const std::uint8_t> report) {
        if (auto out = reportPacket(BusKind::OutputReport, number, report)) send(encodeBusPacket(*out));
    });
    // Recorded even without an id, so later input for it is accepted and a second announce of the
    // same number is still refused.
    interfaces_.push_back(Announced{number, id});
    return true;
}

bool BusPeer::input(const BusPacket& packet) {
    const Announced* interface = find(packet.interfaceNumber);
    if (interface == nullptr) return false;
    // Input for an interface the filter did not take is accepted and dropped.
    if (!interface->id) return true;
    // Reports reach the service the way a keyboard's unnumbered reports do:
    // report number 0, then the report.
    std::array<std::uint8_t, kReportSize + 1> report{};
    // Byte 0 stays zero as the report number and the 64 report bytes follow.
    std::copy(packet.report.begin(), packet.report.end(), report.begin() + 1);
    table_.input(*interface->id, report);
    return true;
}

const BusPeer::Announced* BusPeer::find(std::uint8_t number) const {
    const auto it = std::find_if(interfaces_.begin(), interfaces_.end(),
                                 [number](const Announced& a) { return a.number == number; });
    return it == interfaces_.end() ? nullptr : &*it;
}

}  // namespace zr::hid
