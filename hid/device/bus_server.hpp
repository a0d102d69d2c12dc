#pragma once

#include "core/unique_fd.hpp"
#include "hid/device/bus_packet.hpp"
#include "hid/device/interface_table.hpp"

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>

#include <filesystem>
#include <memory>
#include <vector>

namespace zr::hid {

class BusConnection;

// The library's end of the virtual bus: a seqpacket socket that accepts
// virtual keyboards of this user and feeds what they announce and send into
// the interface table. Everything runs on the given loop.
class BusServer : public std::enable_shared_from_this<BusServer> {
public:
    // A peer beyond this many is turned away.
    static constexpr std::size_t kMaxPeers = kMaxBusPeers;

    // Listens at `socketPath`; nothing when another live library holds it or
    // the socket cannot be made.
    static std::shared_ptr<BusServer> start(asio::io_context& loop, InterfaceTable& table,
                                            const std::filesystem::path& socketPath);

    BusServer(asio::io_context& loop, InterfaceTable& table, std::filesystem::path socketPath, UniqueFd lock,
              int listener);
    ~BusServer();

    // Closes the socket and every connection without notifying anything.
    void shutdown();

    void connectionClosed(const BusConnection* connection);

private:
    void waitForPeer();
    void acceptPeers();

    asio::io_context& loop_;
    InterfaceTable& table_;
    std::filesystem::path socketPath_;
    UniqueFd lock_;
    asio::posix::stream_descriptor listener_;
    std::vector<std::shared_ptr<BusConnection>> connections_;
    bool open_ = true;
};

}  // namespace zr::hid
