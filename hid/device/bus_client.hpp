#pragma once

#include "core/unique_fd.hpp"
#include "hid/device/bus_packet.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace zr::hid {

// Where the library listens for virtual keyboards while it monitors:
// "hid-bus" in the runtime folder. Nothing without a runtime folder.
std::optional<std::filesystem::path> busSocketPath();

// The virtual keyboard's end of the bus. Connecting plugs nothing in yet;
// each announced interface then arrives at the service, and closing the
// client (or the process ending) removes them all. The socket is a plain file
// descriptor: wait for it to become readable with poll or Asio, then call
// receive() until it returns nothing.
class BusClient {
public:
    static std::optional<BusClient> connect();
    static std::optional<BusClient> connect(const std::filesystem::path& socketPath);

    int fd() const { return socket_.get(); }

    bool announce(std::uint8_t interfaceNumber, const InterfaceInfo& info);
    // Sends one 64-byte input report of an announced interface.
    bool sendReport(std::uint8_t interfaceNumber, std::span<const std::uint8_t> report);

    // The next report the service wrote to one of our interfaces (kind
    // OutputReport), or nothing when none is waiting. Packets that do not
    // decode are skipped.
    std::optional<BusPacket> receive();
    // False once the library closed the connection (it stopped monitoring or
    // ended, or refused us because the bus was full).
    bool connected() const { return connected_; }
    bool refused() const { return refused_; }

private:
    explicit BusClient(UniqueFd socket) : socket_(std::move(socket)) {}
    bool send(const BusPacket& packet);

    UniqueFd socket_;
    bool connected_ = true;
    bool refused_ = false;
};

}  // namespace zr::hid
