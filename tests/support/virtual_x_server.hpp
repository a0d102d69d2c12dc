#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace zr::test {

// The full path of a program found on $PATH, or nothing.
inline std::optional<std::string> findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return folder + "/" + program;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

inline bool onPath(const std::string& program) { return findOnPath(program).has_value(); }

// A private X server for one test, on a display number it picks itself.
class VirtualXServer {
public:
    VirtualXServer() {
        // Tests that run side by side start and stop servers all the time, and
        // a server may name a display that another one still answers on, then
        // end. Clients reach the display through its abstract socket, so the
        // server is kept only when that socket is its own.
        for (int attempt = 0; attempt < 10; ++attempt) {
            const std::string number = start();
            if (!number.empty() && answersOn(number)) {
                display_ = ":" + number;
                return;
            }
            stop();
        }
    }
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    ~VirtualXServer() { stop(); }

    const std::optional<std::string>& display() const { return display_; }

private:
    // The display number the new server reports; empty when it did not start.
    std::string start() {
        int fds[2];
        if (::pipe(fds) != 0) return {};
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // Without -noreset the server starts over whenever its last client
            // leaves, the check below included, under a test that is connecting.
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        return number;
    }

    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    // Whether the process listening on the display's abstract socket is this server.
    bool answersOn(const std::string& number) const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + number;
        std::memcpy(address.sun_path + 1, name.data(), std::min(name.size(), sizeof address.sun_path - 2));
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        ucred peer{};
        socklen_t size = sizeof peer;
        const bool own = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                         ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid == pid_;
        ::close(fd);
        return own;
    }

    pid_t pid_ = -1;
    std::optional<std::string> display_;
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) saved_ = old;
        set(value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() { set(saved_); }

private:
    void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

    std::string name_;
    std::optional<std::string> saved_;
};

// A private X server that the programs a test starts show on as on an X11
// desktop: DISPLAY names it, and no Wayland display or Qt platform is forced.
struct X11Desktop {
    VirtualXServer server;
    ScopedEnvironment display{"DISPLAY", server.display()};
    ScopedEnvironment wayland{"WAYLAND_DISPLAY", std::nullopt};
    ScopedEnvironment platformName{"QT_QPA_PLATFORM", std::nullopt};
};

}  // namespace zr::test
