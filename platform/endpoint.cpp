/*
 * Binds, finds and messages titled endpoints, which are Unix datagram sockets named by title in
 * the private titles folder. A holder first takes a non-blocking flock on the title's owner file,
 * then replaces a dead socket file and binds, keeping both descriptors for the endpoint's life.
 * Senders connect afresh for every message and send one encoded datagram, either without waiting
 * or, for copy data, waiting briefly for queue room. Receiving drains the non-blocking socket and
 * keeps only whole, decodable datagrams whose kernel-supplied credentials show this user.
 */
#include "platform/endpoint.hpp"

#include "core/names.hpp"
#include "platform/folders.hpp"
#include "platform/socket_address.hpp"
#include "platform/stale_socket.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace zr::platform {
namespace {

// Total time sendCopyData spends waiting for room in a full receiver queue before giving up.
constexpr int kCopyDataWaitMs = 50;
// validTitle refuses titles ending in this, so no title's socket file can land on another title's
// owner lock.
constexpr std::string_view kOwnerSuffix = ".owner";

// A title names a socket file beside the owner locks of the titles.
bool validTitle(std::string_view title) {
    // No leading dot rules out ".", ".." and hidden names; no slash keeps the file inside the
    // titles folder; no NUL because the path becomes a C string. For example "a/b" and "x.owner"
    // are refused.
    return !title.empty() && title.front() != '.' && title.find('/') == std::string_view::npos &&
           title.find('\0') == std::string_view::npos && !title.ends_with(kOwnerSuffix);
}

std::optional<std::filesystem::path> titlePath(std::string_view title) {
    if (!validTitle(title)) return std::nullopt;
    const auto folder = titlesFolder();
    if (!folder) return std::nullopt;
    // titlesFolder ends in a separator, so this appends the title as a file name.
    return *folder / std::string(title);
}

// A datagram socket connected to the holder of the title, or nothing.
UniqueFd connectTo(std::string_view title) {
    const auto path = titlePath(title);
    if (!path) return {};
    const auto address = socketAddress(*path);
    if (!address) return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd) return {};
    // Connecting a Unix datagram socket fails when no socket is bound at the path, so a file left
    // by a dead holder yields no connection.
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) return {};
    return fd;
}

// Waits at most `waitMs` for room in a full queue; 0 never waits.
PostResult sendDatagram(std::string_view title, const std::vector<std::uint8_t>& datagram, int waitMs) {
    const UniqueFd fd = connectTo(title);
    if (!fd) return PostResult::noReceiver;
    // The deadline is fixed once, so repeated waits share one budget; with waitMs 0 the first
    // EAGAIN already ends in queueFull.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // MSG_DONTWAIT turns a full receiver queue into EAGAIN instead of blocking; MSG_NOSIGNAL
        // keeps a vanished peer from raising SIGPIPE.
        const ssize_t n = ::send(fd.get(), datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(datagram.size())) return PostResult::delivered;
        if (n < 0 && errno == EINTR) continue;
        // A short send, or any error other than EAGAIN, such as a peer that closed, counts as no
        // receiver.
        if (n >= 0 || errno != EAGAIN) return PostResult::noReceiver;
        // For waitMs 50 with 30 ms already spent, 20 ms are left and poll waits at most that long.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return PostResult::queueFull;
        // poll's result is not checked: the loop simply retries the send and recomputes the time
        // left.
        pollfd pfd{fd.get(), POLLOUT, 0};
        ::poll(&pfd, 1, static_cast<int>(left.count()));
    }
}

}  // namespace

// Order matters: the owner lock is taken before the stale socket is cleared and bound, so two
// processes binding one title cannot both replace the file.
std::optional<Endpoint> Endpoint::bind(std::string_view title, BindError* error) {
    auto fail = [&](BindError why) -> std::optional<Endpoint> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    if (!validTitle(title)) return fail(BindError::BadTitle);
    const auto folder = titlesFolder();
    if (!folder) return fail(BindError::NoRuntimeFolder);
    const std::filesystem::path socketPath = *folder / std::string(title);
    const auto address = socketAddress(socketPath);
    // A path socketAddress cannot turn into an address is reported as a bad title.
    if (!address) return fail(BindError::BadTitle);

    // The owner lock says who holds the title; it goes away with its process,
    // so a socket file left by a dead holder is simply replaced.
    const std::filesystem::path ownerPath = *folder / (std::string(title) + std::string(kOwnerSuffix));
    // The owner file is created if missing and stays on disk; only the flock on it marks the
    // holder, and LOCK_NB makes a held title fail at once.
    UniqueFd owner(::open(ownerPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
    if (!owner) return fail(BindError::SocketFailed);
    if (::flock(owner.get(), LOCK_EX | LOCK_NB) != 0) return fail(BindError::AlreadyBound);

    UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket) return fail(BindError::SocketFailed);
    // Asks the kernel to attach sender credentials to each received datagram; receive drops any
    // datagram that has none.
    const int on = 1;
    ::setsockopt(socket.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    // Only a socket nothing listens on is replaced; one that a program of
    // another kind still serves stays.
    if (!clearStaleSocket(socketPath)) return fail(BindError::AlreadyBound);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return fail(BindError::SocketFailed);
    // Success clears any earlier value in the caller's error.
    if (error != nullptr) *error = BindError::None;
    return Endpoint(std::string(title), socketPath, std::move(owner), std::move(socket));
}

// The body runs before the members are destroyed, so the socket file is unlinked while the owner
// lock is still held and a new holder never loses its fresh file.
Endpoint::~Endpoint() {
    if (socket_) ::unlink(socketPath_.c_str());
}

std::optional<Message> Endpoint::receive() {
    // The 128 spare bytes let a slightly oversized datagram arrive whole and be refused by
    // decodeMessage; anything larger is truncated and skipped by its MSG_TRUNC flag.
    std::uint8_t buffer[kMaxCopyData + 128];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    for (;;) {
        // The header is rebuilt on each pass because recvmsg overwrites the control length and
        // flags.
        iovec iov{buffer, sizeof buffer};
        msghdr header{};
        header.msg_iov = &iov;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(socket_.get(), &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN on an empty queue, like any other error, ends the drain with nothing.
        if (n < 0) return std::nullopt;

        bool sameUser = false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                ucred credentials{};
                std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
                // The sender's user id is compared with this process's real user id.
                sameUser = credentials.uid == ::getuid();
            }
        }
        // A dropped datagram does not end the call: the loop reads on until a valid message or an
        // empty queue.
        if (!sameUser || (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0) continue;
        if (auto message = decodeMessage({buffer, static_cast<std::size_t>(n)})) return message;
    }
}

// Connects and closes at once; only a live bound socket answers.
bool titlePresent(std::string_view title) { return static_cast<bool>(connectTo(title)); }

PostResult tryPost(std::string_view title, const Message& message) {
    return sendDatagram(title, encodeMessage(message), 0);
}

bool post(std::string_view title, const Message& message) { return tryPost(title, message) == PostResult::delivered; }

bool post(std::string_view title, std::uint32_t message, std::int64_t wParam, std::int64_t lParam) {
    return post(title, Message{message, wParam, lParam, 0, {}});
}

bool sendCopyData(std::string_view title, std::uint64_t tag, std::span<const std::uint8_t> block) {
    // encodeMessage cuts a block longer than kMaxCopyData to that size.
    const Message message{msg::kCopyData, 0, 0, tag, {block.begin(), block.end()}};
    return sendDatagram(title, encodeMessage(message), kCopyDataWaitMs) == PostResult::delivered;
}

std::optional<std::filesystem::path> titlesFolder() {
    const auto runtime = runtimeFolder();
    if (!runtime) return std::nullopt;
    const std::filesystem::path folder = *runtime / "titles";
    // An existing entry is accepted, then lstat, which does not follow links, checks that it is a
    // real folder owned by this user.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return std::nullopt;
    return folder / "";
}

}  // namespace zr::platform
