// zr440-vkbd: a virtual ZR440 keyboard on the device service's virtual bus.
#include "tools/zr440-vkbd/virtual_keyboard.hpp"

#include "core/command_line.hpp"
#include "hid/device/bus_packet.hpp"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr zr::CommandLineOption kOptions[] = {
    {"--memory", "FILE", "load the keyboard's memory from FILE, save it there after changes"},
    {"--log", "FILE", "append each report received, as 128 hexadecimal digits"},
};

constexpr zr::CommandLineSyntax kSyntax{
    "zr440-vkbd", "[--memory FILE] [--log FILE]",
    "Plugs a virtual ZR440 keyboard into the device service and leaves on exit.\n"
    "A new keyboard (no memory file yet) holds its factory configuration.",
    kOptions,
    "Commands, one per line on standard input:\n"
    "  profile N        switch to profile N (1..3)\n"
    "  mode normal|game switch the mode\n"
    "  effect N         select lighting effect N (0..4)\n"
    "  custom N         select custom pattern CM N (1..2)\n"
    "  level N          set the lighting level (0..4)\n"
    "  macro N          press macro key G N (1..12)\n"
    "  record N KEY...  record custom pattern N with the keys of these indices (0..103) lit\n"
    "  event CODE       send any event code (0..255)\n"
    "  show             print what the keyboard's memory holds\n"
    "  unplug | plug    leave the bus, or come back\n"
    "  quit             leave and end\n"
    "\n"
    "The device service takes at most 16 virtual keyboards at once. When its bus is\n"
    "full, or the service is not running, zr440-vkbd says so once and tries again\n"
    "every second."};

// Memory is saved once the service has been quiet this long.
constexpr int kSaveAfterQuietMs = 100;
// A bus that is missing, closed or full is tried again this often.
constexpr auto kRetryEvery = std::chrono::seconds(1);

// Says what keeps the keyboard off the bus, once for as long as it lasts.
class Notices {
public:
    // Prints only when the text differs from the last one, so a trouble retried every second is
    // reported once.
    void say(const std::string& text) {
        if (text != last_) std::cerr << "zr440-vkbd: " << text << "\n";
        last_ = text;
    }
    // Forgetting the last text lets the same trouble print again when it comes back.
    void clear() { last_.clear(); }

private:
    std::string last_;
};

// A refused connection always means a full bus; otherwise wasPlugged separates a bus that closed
// from a service that never answered.
std::string whyNotPlugged(const zr::vkbd::VirtualKeyboard& keyboard, bool wasPlugged) {
    if (keyboard.refused())
        return "the device service's bus is full (at most " + std::to_string(zr::hid::kMaxBusPeers) +
               " virtual keyboards); trying again every second";
    return wasPlugged ? "the device service closed the bus; plugging in again when it is back"
                      : "waiting for the device service";
}

// Written only by requestStop and read by the loop condition; sig_atomic_t is the type a signal
// handler may write.
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    const zr::ParsedCommandLine options = zr::parseCommandLine(kSyntax, argc, argv);
    if (options.exitCode) return *options.exitCode;
    std::optional<std::filesystem::path> memory;
    std::optional<std::filesystem::path> log;
    if (const auto file = options.value("--memory")) memory = *file;
    if (const auto file = options.value("--log")) log = *file;
    ::signal(SIGPIPE, SIG_IGN);
    struct sigaction stop {};
    stop.sa_handler = requestStop;  // no SA_RESTART: poll wakes up and the loop ends cleanly
    ::sigaction(SIGTERM, &stop, nullptr);
    ::sigaction(SIGINT, &stop, nullptr);

    zr::vkbd::VirtualKeyboard keyboard(memory, log);
    Notices notices;
    // The first retry waits a full second after the plug attempt on the next line.
    auto nextAttempt = std::chrono::steady_clock::now() + kRetryEvery;
    if (!keyboard.plug()) notices.say(whyNotPlugged(keyboard, false));
    std::size_t reportsSeen = 0;

    bool quit = false;
    bool inputOpen = true;
    std::string pending;
    while (!quit && stopRequested == 0) {
        // A closed standard input is passed as -1, which poll skips, and busFd is also -1 while
        // unplugged, so the loop then waits on its timeout alone.
        pollfd fds[2] = {{inputOpen ? STDIN_FILENO : -1, POLLIN, 0}, {keyboard.busFd(), POLLIN, 0}};
        // The timeout doubles as the quiet period: a result of 0 means nothing arrived on either
        // descriptor for 100 ms.
        const int ready = ::poll(fds, 2, kSaveAfterQuietMs);
        // A signal ends poll with EINTR; the loop then comes round and its condition sees
        // stopRequested.
        if (ready < 0 && errno != EINTR) break;
        // Saving and plug retries happen only in quiet rounds, never while reports or commands
        // keep arriving.
        if (ready == 0) {
            keyboard.saveIfChanged();
            // Plugged in unless the user pulled the plug: a service that starts
            // later, or starts again, finds the keyboard.
            const auto now = std::chrono::steady_clock::now();
            // After the user types unplug, wantsPlugged is false and no retry happens until plug
            // is typed.
            if (keyboard.wantsPlugged() && !keyboard.plugged() && now >= nextAttempt) {
                nextAttempt = now + kRetryEvery;
                if (!keyboard.plug()) notices.say(whyNotPlugged(keyboard, false));
            }
        }
        // Hang-up and error also go through receiveReports, which notices the closed bus. A
        // failure restarts the one-second wait before the next plug attempt.
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !keyboard.receiveReports()) {
            notices.say(whyNotPlugged(keyboard, true));
            nextAttempt = std::chrono::steady_clock::now() + kRetryEvery;
        }
        // Any newly received report proves the bus works, which clears the notice.
        if (keyboard.reportsReceived() != reportsSeen) {
            reportsSeen = keyboard.reportsReceived();
            notices.clear();  // the bus works: the next trouble is news again
        }
        if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
            char buffer[4096];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // Zero means end of input and a negative count a read error; both stop watching
            // standard input but keep the loop running.
            if (n <= 0) {
                inputOpen = false;  // end of input: keep serving the service until killed
                continue;
            }
            pending.append(buffer, static_cast<std::size_t>(n));
            // Only complete lines are run, and a partial line waits in pending for the next read.
            // Once quit is set, later lines in the buffer are left unrun.
            for (std::size_t end; !quit && (end = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (const auto error = keyboard.command(line, quit)) std::cerr << "zr440-vkbd: " << *error << "\n";
            }
        }
    }
    // Pending memory changes are saved before leaving the bus, whether the loop ended by quit,
    // signal or a poll error.
    keyboard.saveIfChanged();
    keyboard.unplug();
    return 0;
}
