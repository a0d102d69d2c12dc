// zr440-vkbd: a virtual ZR440 keyboard on the device service's virtual bus.
#include "tools/zr440-vkbd/virtual_keyboard.hpp"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr const char* kHelp =
    "usage: zr440-vkbd [--memory FILE] [--log FILE]\n"
    "\n"
    "Plugs a virtual ZR440 keyboard into the device service and leaves on exit.\n"
    "  --memory FILE  load the keyboard's memory from FILE, save it there after changes\n"
    "  --log FILE     append each report received, as 128 hexadecimal digits\n"
    "\n"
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
    "  quit             leave and end\n";

// Memory is saved once the service has been quiet this long.
constexpr int kSaveAfterQuietMs = 100;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> memory;
    std::optional<std::filesystem::path> log;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if ((arg == "--memory" || arg == "--log") && i + 1 < argc) {
            (arg == "--memory" ? memory : log) = argv[++i];
            continue;
        }
        std::cerr << "zr440-vkbd: unknown argument \"" << arg << "\"\n" << kHelp;
        return 2;
    }
    ::signal(SIGPIPE, SIG_IGN);
    struct sigaction stop {};
    stop.sa_handler = requestStop;  // no SA_RESTART: poll wakes up and the loop ends cleanly
    ::sigaction(SIGTERM, &stop, nullptr);
    ::sigaction(SIGINT, &stop, nullptr);

    zr::vkbd::VirtualKeyboard keyboard(memory, log);
    if (!keyboard.plug()) std::cerr << "zr440-vkbd: waiting for the device service\n";

    bool quit = false;
    bool inputOpen = true;
    std::string pending;
    while (!quit && stopRequested == 0) {
        pollfd fds[2] = {{inputOpen ? STDIN_FILENO : -1, POLLIN, 0}, {keyboard.busFd(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, kSaveAfterQuietMs);
        if (ready < 0 && errno != EINTR) break;
        if (ready == 0) {
            keyboard.saveIfChanged();
            // Plugged in unless the user pulled the plug: a service that starts
            // later, or starts again, finds the keyboard.
            if (keyboard.wantsPlugged() && !keyboard.plugged()) keyboard.plug();
        }
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !keyboard.receiveReports())
            std::cerr << "zr440-vkbd: the device service closed the bus\n";
        if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
            char buffer[4096];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                inputOpen = false;  // end of input: keep serving the service until killed
                continue;
            }
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; !quit && (end = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (const auto error = keyboard.command(line, quit)) std::cerr << "zr440-vkbd: " << *error << "\n";
            }
        }
    }
    keyboard.saveIfChanged();
    keyboard.unplug();
    return 0;
}
