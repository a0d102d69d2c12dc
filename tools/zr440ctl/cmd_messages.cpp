/*
 * Diagnostic messaging over titles: runPost sends one window message to whatever holds a title,
 * and runListen holds a title and prints what arrives until WM_CLOSE or a stop signal. holdTitle
 * is the shared way to bind a title and turn a bind failure into an exit code and a message; the
 * transfer commands use it too.
 */
#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "tools/zr440ctl/command.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <iostream>

namespace zr::ctl {
namespace {

void printMessage(const platform::Message& message) {
    std::cout << message.message << ' ';
    // WM_COPYDATA carries a tag and a data block instead of the two parameters; the block is
    // printed as the path osdPathFromBlock takes from it.
    if (message.message == msg::kCopyData) {
        std::cout << message.copyDataTag << ' ' << platform::osdPathFromBlock(message.copyData);
    } else {
        std::cout << message.wParam << ' ' << message.lParam;
    }
    std::cout << std::endl;
}

// Ctrl+C and termination arrive as readable data, so the loop ends cleanly
// and the title is given back.
UniqueFd stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &signals, nullptr);
    // Non-blocking, so reading it never stalls; close-on-exec keeps it out of programs started
    // later.
    return UniqueFd(::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK));
}

}  // namespace

std::optional<platform::Endpoint> holdTitle(std::string_view title, int& exitCode, std::string_view whenBusy) {
    platform::BindError error = platform::BindError::None;
    auto endpoint = platform::Endpoint::bind(title, &error);
    // error only means something when bind returned no endpoint.
    if (endpoint) return endpoint;
    const std::string quoted = "\"" + std::string(title) + "\"";
    switch (error) {
        case platform::BindError::AlreadyBound:
            exitCode = fail(kTitleBusy, "the title " + quoted + " is taken: " + std::string(whenBusy));
            break;
        case platform::BindError::NoRuntimeFolder:
            exitCode = fail(kNoRuntime, "the runtime folder is missing or not private");
            break;
        case platform::BindError::BadTitle: exitCode = fail(kUsage, quoted + " cannot be a title"); break;
        // Any other bind error, including one left as None, becomes kFailed.
        default: exitCode = fail(kFailed, "cannot hold the title " + quoted); break;
    }
    return std::nullopt;
}

int runPost(Args args) {
    if (args.size() < 2 || args.size() > 4) return usage(findCommand("post"));
    long long numbers[3] = {0, 0, 0};
    // args[0] is the title; args[1] to args[3] fill message, wParam and lParam in that order, and
    // those not given stay 0. Example: "post T 16" posts message 16 with 0 and 0.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!parseInteger(args[i], numbers[i - 1])) return fail(kUsage, "not a number: \"" + args[i] + "\"");
    }
    // Message numbers are unsigned 32-bit, 0 through 0xFFFFFFFF; wParam and lParam take any long
    // long.
    if (numbers[0] < 0 || numbers[0] > 0xFFFFFFFFLL) return fail(kUsage, "message number out of range");
    const platform::Message message{static_cast<std::uint32_t>(numbers[0]), numbers[1], numbers[2], 0, {}};
    switch (platform::tryPost(args[0], message)) {
        case platform::PostResult::delivered: return kOk;
        case platform::PostResult::noReceiver: return fail(kNoReceiver, "no window titled \"" + args[0] + "\"");
        case platform::PostResult::queueFull:
            return fail(kQueueFull, "the message queue of \"" + args[0] + "\" is full; the message was dropped");
    }
    return kFailed;
}

int runListen(Args args) {
    if (args.size() != 1) return usage(findCommand("listen"));
    // Signals are set up before the title is held, so a Ctrl+C that comes early is queued on the
    // descriptor instead of ending the process while it holds the title.
    const UniqueFd signals = stopSignals();
    int exitCode = kOk;
    auto endpoint = holdTitle(args[0], exitCode, "another program holds it");
    if (!endpoint) return exitCode;
    for (;;) {
        pollfd fds[2] = {{endpoint->fd(), POLLIN, 0}, {signals.get(), POLLIN, 0}};
        // An interrupted poll is not an error; the loop just waits again.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return fail(kFailed, "waiting for messages failed");
        // A stop signal ends the command before the queue is read, so messages still waiting are
        // not printed.
        if ((fds[1].revents & POLLIN) != 0) return kOk;
        // Drains every queued message on each wake, since one readable event may stand for several
        // messages.
        while (const auto message = endpoint->receive()) {
            printMessage(*message);
            if (message->message == msg::kClose) return kOk;
        }
    }
}

}  // namespace zr::ctl
