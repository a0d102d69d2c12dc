/*
 * Connects a virtual keyboard to the bus over a seqpacket Unix socket, sends it announce and
 * input-report packets, and drains the output reports written back to it. Reads never block.
 * connected_ and refused_ record how the library ended the connection, for callers to query after
 * send or receive.
 */
#include "hid/device/bus_client.hpp"

#include "platform/folders.hpp"
#include "platform/socket_address.hpp"

#include <sys/socket.h>

#include <cerrno>

namespace zr::hid {

std::optional<std::filesystem::path> busSocketPath() {
    const auto folder = platform::runtimeFolder();
    if (!folder) return std::nullopt;
    return *folder / "hid-bus";
}

std::optional<BusClient> BusClient::connect() {
    const auto path = busSocketPath();
    if (!path) return std::nullopt;
    return connect(*path);
}

std::optional<BusClient> BusClient::connect(const std::filesystem::path& socketPath) {
    const auto address = platform::socketAddress(socketPath);
    if (!address) return std::nullopt;
    UniqueFd socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!socket) return std::nullopt;
    // On failure the UniqueFd closes the socket as it goes out of scope.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) return std::nullopt;
    return BusClient(std::move(socket));
}

bool BusClient::announce(std::uint8_t interfaceNumber, const InterfaceInfo& info) {
    return send(announcePacket(interfaceNumber, info));
}

bool BusClient::sendReport(std::uint8_t interfaceNumber, std::span<const std::uint8_t> report) {
    const auto packet = reportPacket(BusKind::InputReport, interfaceNumber, report);
    return packet && send(*packet);
}

bool BusClient::send(const BusPacket& packet) {
    const auto bytes = encodeBusPacket(packet);
    for (;;) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE.
        const ssize_t n = ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) connected_ = false;
        // Only a send of the whole packet counts as success.
        return n == static_cast<ssize_t>(bytes.size());
    }
}

std::optional<BusPacket> BusClient::receive() {
    // One byte beyond the largest packet, so an over-long message arrives with a wrong length and
    // fails to decode.
    std::uint8_t buffer[kMaxBusPacket + 1];
    for (;;) {
        const ssize_t n = ::recv(socket_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        // A library that closed with our packets unread reports that once;
        // the reports it sent before are still queued.
        if (n < 0 && errno == ECONNRESET) {
            connected_ = false;
            continue;
        }
        if (n <= 0) {
            // EAGAIN or EWOULDBLOCK only means nothing is waiting; a zero return or any other
            // error means the connection is gone.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) connected_ = false;
            return std::nullopt;
        }
        auto packet = decodeBusPacket({buffer, static_cast<std::size_t>(n)});
        // A Refused packet ends the connection but does not stop the loop, so any output reports
        // still queued are read. Packets of other kinds, and those that fail to decode, are
        // skipped.
        if (packet && packet->kind == BusKind::Refused) {
            refused_ = true;
            connected_ = false;
        }
        if (packet && packet->kind == BusKind::OutputReport) return packet;
    }
}

}  // namespace zr::hid
