// The on-screen display: how long from the keyboard's profile key reaching
// the device service to the picture on the screen (the target is 50 ms), under
// Xvfb and in a sway session, and that OSD_PNG sleeps again once the picture
// has gone.
#include "bench/wake_ups.hpp"
#include "core/names.hpp"
#include "hid/device/bus_client.hpp"
#include "platform/endpoint.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"
#include "tests/support/wait_until.hpp"
#include "tests/support/wayland_session.hpp"

#include <benchmark/benchmark.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace zr;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
const fs::path kBin(ZR_BIN_DIR);
constexpr double kTargetMs = 50;
// A picture's time on the screen, fading included, and a little more.
constexpr auto kPictureTime = std::chrono::milliseconds(1800);

void reportMedian(benchmark::State& state, std::vector<double> milliseconds) {
    if (milliseconds.empty()) return;
    std::sort(milliseconds.begin(), milliseconds.end());
    const double median = milliseconds[milliseconds.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["ratio_to_50ms"] = median / kTargetMs;
}

// Windows mapped and unmapped on an X display, as its root window announces them.
class MapWatch {
public:
    MapWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;
    ~MapWatch() { xcb_disconnect(connection_); }

    // When a window was mapped (`mapped`) or unmapped, within the time given.
    std::optional<Clock::time_point> next(bool mapped, std::chrono::milliseconds within) {
        const auto deadline = Clock::now() + within;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto type = event->response_type & 0x7f;
                std::free(event);
                if (type == (mapped ? XCB_MAP_NOTIFY : XCB_UNMAP_NOTIFY)) return Clock::now();
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&readable, 1, static_cast<int>(left.count()));
        }
    }

private:
    xcb_connection_t* connection_;
};

struct XDisplay {
    test::TempEnvironment environment;
    test::VirtualXServer server;

    bool start() {
        if (!server.display()) return false;
        ::setenv("DISPLAY", server.display()->c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
        return true;
    }
};

void BM_ProfileKeyToPictureMapped(benchmark::State& state) {
    XDisplay display;
    if (!display.start()) return state.SkipWithError("no Xvfb");
    MapWatch watch;
    test::Process hid(kBin / "Hid", {});
    if (!test::waitUntil([] { return fs::exists(*hid::busSocketPath()); })) return state.SkipWithError("no service");
    test::Process keyboard(kBin / "zr440-vkbd", {}, true);
    // The first picture starts the display program; the ones measured find it running, as they mostly do.
    // Keys pressed before the service has taken the keyboard in are lost.
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
        keyboard.write("profile 2\n");
        started = watch.next(true, std::chrono::seconds(3)).has_value();
    }
    if (!started || !watch.next(false, std::chrono::seconds(5))) return state.SkipWithError("no picture");
    std::vector<double> times;
    int profile = 0;
    for (auto _ : state) {
        profile = profile % 3 + 1;
        const auto pressed = Clock::now();
        keyboard.write("profile " + std::to_string(profile) + "\n");
        const auto mapped = watch.next(true, std::chrono::seconds(2));
        if (!mapped) return state.SkipWithError("the picture did not show");
        const double seconds = std::chrono::duration<double>(*mapped - pressed).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        // The next key finds the picture gone, so that its window maps again.
        if (!watch.next(false, std::chrono::seconds(5))) return state.SkipWithError("the picture stayed");
    }
    reportMedian(state, times);
    keyboard.write("quit\n");
    keyboard.wait();
}

// The device service and a virtual keyboard in a sway session; under
// ZR440_DEBUG the display program that the service starts says when it has
// shown a picture, on the service's output.
struct KeyboardInSession {
    test::TempEnvironment environment;
    test::ScopedEnvironment debug{"ZR440_DEBUG", "1"};
    std::optional<test::WaylandSession> session;
    std::unique_ptr<test::Process> hid;
    std::unique_ptr<test::Process> keyboard;

    // Why it could not start, or nothing.
    std::optional<std::string> start() {
        if (auto why = test::WaylandSession::unavailable()) return why;
        session.emplace(environment);
        if (!session->running()) return session->error();
        hid = session->start(session->programFolder() / "Hid", {}, false, true);
        if (!test::waitUntil([&] { return fs::exists(session->runtimeFolder() / "zr440/hid-bus"); })) return "no service";
        keyboard = session->start(session->programFolder() / "zr440-vkbd", {}, true);
        return std::nullopt;
    }
};

// In a sway session the picture lies in the compositor's overlay layer and no
// window maps: the time runs until OSD_PNG has committed the picture's first
// frame, which it says under ZR440_DEBUG. The keys come a little apart, so
// that each finds the picture gone and its layer surface made anew.
void BM_ProfileKeyToPictureInOverlayLayer(benchmark::State& state) {
    KeyboardInSession desktop;
    if (const auto why = desktop.start()) return state.SkipWithError(why->c_str());
    test::Process& hid = *desktop.hid;
    test::Process& keyboard = *desktop.keyboard;
    const auto shown = [&](int withinMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(withinMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            const auto line = hid.readLineWithin(static_cast<int>(std::max<long>(left, 1)));
            if (!line) return std::optional<Clock::time_point>();
            if (*line == "OSD_PNG: picture shown") return std::optional(Clock::now());
        }
    };
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
        keyboard.write("profile 2\n");
        started = shown(3000).has_value();
    }
    if (!started) return state.SkipWithError("no picture");
    std::vector<double> times;
    int profile = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(kPictureTime);
        profile = profile % 3 + 1;
        const auto pressed = Clock::now();
        keyboard.write("profile " + std::to_string(profile) + "\n");
        const auto at = shown(2000);
        if (!at) return state.SkipWithError("the picture did not show");
        const double seconds = std::chrono::duration<double>(*at - pressed).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
    }
    reportMedian(state, times);
    keyboard.write("quit\n");
}

// The display program that the service started in the session: the one
// whose runtime folder is the session's.
std::optional<pid_t> displayProgramOf(const test::WaylandSession& session) {
    const std::string runtime = "XDG_RUNTIME_DIR=" + session.runtimeFolder().string();
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream name(entry.path() / "comm");
        std::string comm;
        if (!std::getline(name, comm) || comm != names::kExeOsd) continue;
        std::ifstream environment(entry.path() / "environ");
        for (std::string variable; std::getline(environment, variable, '\0');)
            if (variable == runtime) return static_cast<pid_t>(std::stol(entry.path().filename().string()));
    }
    return std::nullopt;
}

void BM_OsdIdleAfterPictureInOverlayLayer(benchmark::State& state) {
    KeyboardInSession desktop;
    if (const auto why = desktop.start()) return state.SkipWithError(why->c_str());
    test::Process& keyboard = *desktop.keyboard;
    std::optional<pid_t> osd;
    for (int attempt = 0; attempt < 10 && !osd; ++attempt) {
        keyboard.write("profile 2\n");
        test::waitUntil([&] { return (osd = displayProgramOf(*desktop.session)).has_value(); }, 3000);
    }
    if (!osd) return state.SkipWithError("no display program");
    std::this_thread::sleep_for(kPictureTime + std::chrono::seconds(1));
    long wakes = 0;
    for (auto _ : state) wakes = bench::wakeUpsDuring(*osd, std::chrono::seconds(10));
    state.counters["wakeups_per_10s"] = static_cast<double>(wakes);
    keyboard.write("quit\n");
}

void BM_OsdIdleAfterPicture(benchmark::State& state) {
    XDisplay display;
    if (!display.start()) return state.SkipWithError("no Xvfb");
    MapWatch watch;
    test::Process osd(kBin / "OSD_PNG", {});
    if (!test::waitUntil([] { return platform::titlePresent(names::kTitleOsd); })) return state.SkipWithError("did not start");
    const auto picture = fs::canonical(kBin / "OSD/Profile_2.png").string();
    platform::sendCopyData(names::kTitleOsd, 0, platform::osdPathBlock(picture));
    if (!watch.next(true, std::chrono::seconds(5)) || !watch.next(false, std::chrono::seconds(5)))
        return state.SkipWithError("no picture");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    long wakes = 0;
    for (auto _ : state) wakes = bench::wakeUpsDuring(osd.pid(), std::chrono::seconds(10));
    state.counters["wakeups_per_10s"] = static_cast<double>(wakes);
    platform::post(names::kTitleOsd, msg::kClose);
}

BENCHMARK(BM_ProfileKeyToPictureMapped)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileKeyToPictureInOverlayLayer)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OsdIdleAfterPicture)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_OsdIdleAfterPictureInOverlayLayer)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
