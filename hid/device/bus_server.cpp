#include "hid/device/bus_server.hpp"

#include "hid/device/bus_peer.hpp"
#include "platform/socket_address.hpp"
#include "platform/stale_socket.hpp"

#include <asio/post.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace zr::hid {

constexpr std::size_t kPacketsPerTurn = 64;

// One accepted virtual keyboard.
class BusConnection : public std::enable_shared_from_this<BusConnection> {
public:
    static std::shared_ptr<BusConnection> create(asio::io_context& loop, InterfaceTable& table, int fd,
                                                 std::weak_ptr<BusServer> server) {
        auto connection = std::make_shared<BusConnection>(loop, fd, std::move(server));
        // The table keeps the writer of each interface; it must not keep the
        // connection alive nor outlive it.
        connection->peer_.emplace(table, [weak = std::weak_ptr(connection)](std::span<const std::uint8_t> packet) {
            if (auto self = weak.lock()) self->send(packet);
        });
        return connection;
    }

    BusConnection(asio::io_context& loop, int fd, std::weak_ptr<BusServer> server)
        : socket_(loop, fd), server_(std::move(server)) {}

    void waitForPackets() {
        socket_.async_wait(asio::posix::stream_descriptor::wait_read,
                           [self = shared_from_this()](const asio::error_code& error) {
                               if (!error) self->readPackets();
                           });
    }

    // Closes the socket; the peer's interfaces are forgotten with the table.
    void shutdown() {
        open_ = false;
        asio::error_code ignored;
        socket_.close(ignored);
    }

private:
    // Non-blocking: a report that does not fit is lost, as a failed write to
    // a keyboard would be.
    void send(std::span<const std::uint8_t> packet) {
        if (open_) ::send(socket_.native_handle(), packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }

    void readPackets() {
        // One byte more than the longest packet, so an over-long one shows.
        std::uint8_t buffer[kMaxBusPacket + 1];
        for (std::size_t handled = 0; open_; ++handled) {
            // A keyboard that never stops sending still lets the rest of the
            // loop run in between.
            if (handled == kPacketsPerTurn) {
                asio::post(socket_.get_executor(), [self = shared_from_this()] {
                    if (self->open_) self->readPackets();
                });
                return;
            }
            const ssize_t n = ::recv(socket_.native_handle(), buffer, sizeof buffer, MSG_DONTWAIT | MSG_TRUNC);
            if (n < 0 && errno == EINTR) continue;
            // A keyboard that left with our reports unread says so once; what
            // it sent before leaving is still queued, then comes the end.
            if (n < 0 && errno == ECONNRESET) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n <= 0) {
                leave();
                return;
            }
            if (static_cast<std::size_t>(n) > sizeof buffer) continue;
            peer_->receive({buffer, static_cast<std::size_t>(n)});
        }
        if (open_) waitForPackets();
    }

    void leave() {
        shutdown();
        peer_->leave();
        if (auto server = server_.lock()) server->connectionClosed(this);
    }

    asio::posix::stream_descriptor socket_;
    std::optional<BusPeer> peer_;
    std::weak_ptr<BusServer> server_;
    bool open_ = true;
};

std::shared_ptr<BusServer> BusServer::start(asio::io_context& loop, InterfaceTable& table,
                                            const std::filesystem::path& socketPath) {
    const auto address = platform::socketAddress(socketPath);
    if (!address) return nullptr;

    // The lock says which library holds the bus; it goes with its process, so
    // a socket file left by a dead one is simply replaced.
    const std::filesystem::path lockPath = socketPath.string() + ".lock";
    UniqueFd lock(::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
    if (!lock || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) return nullptr;

    const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) return nullptr;
    auto server = std::make_shared<BusServer>(loop, table, socketPath, std::move(lock), listener);
    if (!platform::clearStaleSocket(socketPath)) {
        server->open_ = false;  // the socket there is not ours to remove
        return nullptr;
    }
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::listen(listener, SOMAXCONN) != 0)
        return nullptr;
    server->waitForPeer();
    return server;
}

BusServer::BusServer(asio::io_context& loop, InterfaceTable& table, std::filesystem::path socketPath, UniqueFd lock,
                     int listener)
    : loop_(loop), table_(table), socketPath_(std::move(socketPath)), lock_(std::move(lock)), listener_(loop, listener) {}

BusServer::~BusServer() { shutdown(); }

void BusServer::shutdown() {
    if (!open_) return;
    open_ = false;
    asio::error_code ignored;
    listener_.close(ignored);
    ::unlink(socketPath_.c_str());
    lock_ = UniqueFd();
    for (const auto& connection : connections_) connection->shutdown();
    connections_.clear();
}

void BusServer::connectionClosed(const BusConnection* connection) {
    std::erase_if(connections_, [connection](const auto& c) { return c.get() == connection; });
}

void BusServer::waitForPeer() {
    listener_.async_wait(asio::posix::stream_descriptor::wait_read,
                         [self = shared_from_this()](const asio::error_code& error) {
                             if (!error && self->open_) self->acceptPeers();
                         });
}

void BusServer::acceptPeers() {
    for (;;) {
        const int fd = ::accept4(listener_.native_handle(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            break;
        }
        ucred credentials{};
        socklen_t length = sizeof credentials;
        const bool sameUser = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
                              credentials.uid == ::getuid();
        if (!sameUser) {
            ::close(fd);
            continue;
        }
        if (connections_.size() >= kMaxPeers) {
            // Told once why, so the keyboard need not guess at a closed bus.
            const auto refused = encodeBusPacket(BusPacket{BusKind::Refused, 0, {}, {}});
            ::send(fd, refused.data(), refused.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        auto connection = BusConnection::create(loop_, table_, fd, weak_from_this());
        connections_.push_back(connection);
        connection->waitForPackets();
    }
    if (open_) waitForPeer();
}

}  // namespace zr::hid
