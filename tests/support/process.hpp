#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace zr::test {

// A program of the build started with arguments; its standard output goes to
// a pipe that the test reads.
class Process {
public:
    // With `withInput`, the program's standard input is a pipe fed by write();
    // with `withErrors`, its standard error goes into the same pipe as its output.
    Process(const std::filesystem::path& program, const std::vector<std::string>& args, bool withInput = false,
            bool withErrors = false) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
        int inputFds[2] = {-1, -1};
        if (withInput && ::pipe2(inputFds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        if (withErrors) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
        if (withInput) posix_spawn_file_actions_adddup2(&actions, inputFds[0], STDIN_FILENO);
        std::vector<std::string> all{program.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& arg : all) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        out_ = pipeFds[0];
        if (withInput) {
            ::close(inputFds[0]);
            in_ = inputFds[1];
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (out_ >= 0) ::close(out_);
        if (in_ >= 0) ::close(in_);
    }

    // Writes to the program's standard input.
    void write(const std::string& text) {
        if (in_ >= 0 && ::write(in_, text.data(), text.size()) < 0) ::close(std::exchange(in_, -1));
    }

    // One line of output without its line end; empty at end of output.
    std::string readLine() {
        std::string line;
        char c;
        while (::read(out_, &c, 1) == 1) {
            if (c == '\n') return line;
            line.push_back(c);
        }
        return line;
    }

    // One line of output, or nothing when no whole line came within `timeoutMs`.
    std::optional<std::string> readLineWithin(int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string line;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
            char c;
            if (::read(out_, &c, 1) != 1) return std::nullopt;
            if (c == '\n') return line;
            line.push_back(c);
        }
    }

    std::string readAll() {
        std::string all;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(out_, buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<std::size_t>(n));
        return all;
    }

    // The exit code, or 128 + signal number.
    int wait() {
        if (exited_) return status_;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }

    void kill(int signal) { ::kill(pid_, signal); }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    bool exited_ = false;
    int status_ = -1;
};

struct Result {
    int code;
    std::string out;
};

inline Result run(const std::filesystem::path& program, const std::vector<std::string>& args) {
    Process process(program, args);
    std::string out = process.readAll();
    return {process.wait(), std::move(out)};
}

// Runs `program` through the shell with its standard error joined to its
// output: Process(kShell, joinErrors(program, args)).
inline const std::filesystem::path kShell = "/bin/sh";
inline std::vector<std::string> joinErrors(const std::filesystem::path& program, const std::vector<std::string>& args) {
    std::vector<std::string> all{"-c", "exec \"$0\" \"$@\" 2>&1", program.string()};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}
inline Result runJoined(const std::filesystem::path& program, const std::vector<std::string>& args) {
    return run(kShell, joinErrors(program, args));
}

}  // namespace zr::test
