#include "platform/stale_socket.hpp"

#include "core/unique_fd.hpp"
#include "platform/socket_address.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zr::platform {
namespace {

// Whether a program listens at the socket with this type. A socket of
// another type answers EPROTOTYPE, a dead one ECONNREFUSED.
bool listening(const sockaddr_un& address, int type) {
    UniqueFd probe(::socket(AF_UNIX, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!probe) return true;  // cannot tell: treat the socket as in use
    if (::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    return errno != ECONNREFUSED && errno != EPROTOTYPE && errno != ENOENT;
}

}  // namespace

bool clearStaleSocket(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISSOCK(st.st_mode)) return false;
    const auto address = socketAddress(path);
    if (!address) return false;
    for (int type : {SOCK_DGRAM, SOCK_SEQPACKET, SOCK_STREAM}) {
        if (listening(*address, type)) return false;
    }
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace zr::platform
