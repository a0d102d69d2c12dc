#pragma once

#include "core/unique_fd.hpp"
#include "platform/message.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zr::platform {

enum class BindError { None, NoRuntimeFolder, BadTitle, AlreadyBound, SocketFailed };

// A titled window of this system: a datagram socket named by the exact title
// in the runtime folder's own folder for titles ("titles/"), apart from the
// bus and the locks, so no title can take their place. The title is held while the endpoint lives; other
// programs of the same user find it and post messages to it. The receive side
// is a file descriptor and a non-blocking receive, so any event loop can
// drive it.
class Endpoint {
public:
    [[nodiscard]] static std::optional<Endpoint> bind(std::string_view title, BindError* error = nullptr);

    Endpoint(Endpoint&&) noexcept = default;
    // Swaps, so the endpoint given up is released by the other's destructor.
    Endpoint& operator=(Endpoint&& other) noexcept {
        std::swap(title_, other.title_);
        std::swap(socketPath_, other.socketPath_);
        std::swap(owner_, other.owner_);
        std::swap(socket_, other.socket_);
        return *this;
    }
    ~Endpoint();

    const std::string& title() const { return title_; }
    int fd() const { return socket_.get(); }

    // The next message from a program of this user, or nothing when none is
    // waiting. Datagrams of the wrong size or kind, or from another user, are
    // dropped.
    [[nodiscard]] std::optional<Message> receive();

private:
    Endpoint(std::string title, std::filesystem::path socketPath, UniqueFd owner, UniqueFd socket)
        : title_(std::move(title)), socketPath_(std::move(socketPath)), owner_(std::move(owner)),
          socket_(std::move(socket)) {}

    std::string title_;
    std::filesystem::path socketPath_;
    UniqueFd owner_;
    UniqueFd socket_;
};

// Whether a live program holds the title; a socket left by a dead one does not count.
bool titlePresent(std::string_view title);

enum class PostResult { delivered, noReceiver, queueFull };

// Posts a message without ever waiting: a missing receiver, or one whose
// queue is full, drops it, as a full window queue does.
PostResult tryPost(std::string_view title, const Message& message);
// True when the message was delivered.
bool post(std::string_view title, std::uint32_t message, std::int64_t wParam = 0, std::int64_t lParam = 0);
bool post(std::string_view title, const Message& message);

// WM_COPYDATA: the block travels with the message. Sent, not posted: it
// waits a short moment for room in a full queue, then is dropped.
bool sendCopyData(std::string_view title, std::uint64_t tag, std::span<const std::uint8_t> block);

// The folder of the titled endpoints, created private when missing.
std::optional<std::filesystem::path> titlesFolder();

}  // namespace zr::platform
