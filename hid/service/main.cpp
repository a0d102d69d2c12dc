// Hid: the resident device service. One thread, one loop: the title
// "ZR440_Hid", the HID library, the timers and the pacing all run on it.
#include "core/command_line.hpp"
#include "core/names.hpp"
#include "hid/device/hid_device.hpp"
#include "hid/service/asio_scheduler.hpp"
#include "hid/service/diagnostics.hpp"
#include "hid/service/hid_device_library.hpp"
#include "hid/service/hid_service.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "platform/instance_lock.hpp"

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/signal_set.hpp>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

namespace {

using namespace zr;

// Installed as zr440-hid on the PATH; the program folder keeps the name Hid.
constexpr CommandLineSyntax kSyntax{
    "zr440-hid", "[--help] [--version]",
    "The device service of the ZR440 keyboard suite, the only program that talks to the keyboard.\n"
    "It sends the configuration to the keyboard, reads it back, follows the keyboard's own keys and\n"
    "starts the tray icon when the keyboard arrives. One runs per user: the systemd user unit\n"
    "zr440-hid.service starts it with the graphical session; a second start ends at once.",
    {},
    "environment:\n"
    "  ZR440_DEBUG=1  also write the debug lines (each input report, each interface that comes or\n"
    "                 goes) to standard error, which the user unit sends to the journal"};

// Hands every message that reaches the title to the service, in order.
void watchTitle(platform::Endpoint& endpoint, asio::posix::stream_descriptor& watch, hid::HidService& service) {
    watch.async_wait(asio::posix::stream_descriptor::wait_read, [&](const asio::error_code& error) {
        if (error) return;
        while (const auto message = endpoint.receive()) service.handleMessage(message->message, message->wParam, message->lParam);
        watchTitle(endpoint, watch, service);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto exitCode = parseCommandLine(kSyntax, argc, argv).exitCode) return *exitCode;
    // Every keyboard event rewrites the settings file through buffers of its
    // size; kept on the heap instead of mapped and unmapped each time, they
    // cost no page faults between the event and its message.
    ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 8 << 20);
    if (!platform::runtimeFolder()) {
        std::fprintf(stderr, "<3>Hid: the runtime folder is missing or not private\n");
        return 1;
    }
    const auto instance = platform::InstanceLock::acquire(names::kMutexHid);
    if (!instance) {
        // Ends as quietly as a second instance should, but a user who started
        // it by hand learns why nothing happens.
        std::fprintf(stderr, "<5>Hid: the device service is already running\n");
        return 0;
    }
    auto endpoint = platform::Endpoint::bind(names::kTitleHid);
    if (!endpoint) {
        std::fprintf(stderr, "<3>Hid: cannot hold the title \"%s\"\n", names::kTitleHid.data());
        return 1;
    }

    asio::io_context loop;
    hid::AsioScheduler scheduler(loop);
    hid::HidDevice device(loop);
    hid::HidDeviceLibrary library(device);
    hid::StandardErrorDiagnostics diagnostics;
    hid::SystemPeers peers(scheduler, diagnostics);
    hid::HidService service(library, peers, scheduler,
                            hid::ServiceFolders{platform::settingsFile(), platform::programFolder()},
                            [] { return VirtualKeyCodes::fromKeyCodeTable(); }, diagnostics);

    // The loop's own copy of the title's socket, closed on exec like the
    // original: a program the service starts must never hold the title.
    asio::posix::stream_descriptor titleWatch(loop, ::fcntl(endpoint->fd(), F_DUPFD_CLOEXEC, 0));
    watchTitle(*endpoint, titleWatch, service);
    asio::signal_set stop(loop, SIGINT, SIGTERM, SIGHUP);
    stop.async_wait([&](const asio::error_code&, int) { loop.stop(); });
    std::signal(SIGPIPE, SIG_IGN);

    scheduler.defer([&] { service.start(); });
    loop.run();
    return 0;
}
