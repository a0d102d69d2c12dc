// The configuration program's start and memory beside their floor, a bare Qt
// window of the main window's size, on one X display in one run: from the
// program's start to the first mapping of its window, and its resident and
// proportional memory three seconds after the start. The two programs start
// in alternating pairs; the figures are medians and their ratios to the bare
// window's.
#include "bench/config_program.hpp"
#include "bench/process_memory.hpp"
#include "tests/support/virtual_x_server.hpp"

#include <benchmark/benchmark.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using namespace zr;
using Clock = std::chrono::steady_clock;
const std::filesystem::path kBin(ZR_BIN_DIR);
const std::filesystem::path kBareWindow(ZR_BARE_WINDOW);
constexpr int kPairs = 8;
constexpr auto kMemoryAfter = std::chrono::seconds(3);
constexpr auto kMapTimeout = std::chrono::seconds(20);

// Watches the top-level windows of a display being mapped.
class MapWatch {
public:
    explicit MapWatch(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        ok_ = xcb_request_check(connection_,
                                xcb_change_window_attributes_checked(connection_, root, XCB_CW_EVENT_MASK, &mask)) ==
              nullptr;
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;
    ~MapWatch() { xcb_disconnect(connection_); }

    bool ok() const { return ok_; }

    // Forgets what the windows of earlier programs did.
    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
    }

    // The moment a top-level window is next mapped; nothing after the timeout.
    std::optional<Clock::time_point> nextMap() {
        const auto deadline = Clock::now() + kMapTimeout;
        pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
                std::free(event);
                if (mapped) return Clock::now();
            }
            if (xcb_connection_has_error(connection_)) return std::nullopt;
            ::poll(&watched, 1, 100);
        }
        return std::nullopt;
    }

private:
    xcb_connection_t* connection_;
    bool ok_ = false;
};

struct Sample {
    double startMs = 0;
    double residentMB = 0;
    double proportionalMB = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Starts one program, times it to its first mapped window and reads its
// memory three seconds after the start; `stop` ends it.
template <class Stop>
std::optional<Sample> measure(MapWatch& watch, const std::filesystem::path& program, Stop stop) {
    watch.drain();
    const auto started = Clock::now();
    test::Process process(program, {}, false, true);
    const auto mapped = watch.nextMap();
    if (!mapped) return std::nullopt;
    std::this_thread::sleep_until(started + kMemoryAfter);
    Sample sample;
    sample.startMs = std::chrono::duration<double, std::milli>(*mapped - started).count();
    sample.residentMB = static_cast<double>(bench::residentKilobytes(process.pid())) / 1024.0;
    sample.proportionalMB = static_cast<double>(bench::proportionalKilobytes(process.pid())) / 1024.0;
    stop(process);
    return sample;
}

void BM_StartAndMemoryBesideBareWindow(benchmark::State& state) {
    bench::ProgramRig rig;
    test::VirtualXServer server;
    if (!rig.connected || !server.display()) return state.SkipWithError("no settings file or Xvfb");
    test::ScopedEnvironment display("DISPLAY", *server.display());
    test::ScopedEnvironment platform("QT_QPA_PLATFORM", std::nullopt);
    test::ScopedEnvironment quiet("ZR440_DEBUG", std::nullopt);
    MapWatch watch(*server.display());
    if (!watch.ok()) return state.SkipWithError("cannot watch the display");

    const auto stopBare = [](test::Process& bare) {
        bare.kill(SIGTERM);
        bare.wait();
    };
    const auto stopConfig = [](test::Process& config) { bench::stopConfig(config); };
    std::vector<Sample> bare;
    std::vector<Sample> config;
    for (auto _ : state) {
        for (int pair = 0; pair < kPairs; ++pair) {
            // Either program goes first in every other pair, so neither always meets a warmer cache.
            for (int turn = 0; turn < 2; ++turn) {
                const bool bareTurn = (pair + turn) % 2 == 0;
                const auto sample = bareTurn ? measure(watch, kBareWindow, stopBare)
                                             : measure(watch, kBin / "Config", stopConfig);
                if (!sample) return state.SkipWithError(bareTurn ? "the bare window did not map" : "Config did not map");
                (bareTurn ? bare : config).push_back(*sample);
            }
        }
    }
    const auto medianOf = [](const std::vector<Sample>& samples, double Sample::*field) {
        std::vector<double> values;
        for (const Sample& sample : samples) values.push_back(sample.*field);
        return median(values);
    };
    const auto report = [&](const char* name, double Sample::*field) {
        const double configMedian = medianOf(config, field);
        const double bareMedian = medianOf(bare, field);
        state.counters[std::string(name) + "_config"] = configMedian;
        state.counters[std::string(name) + "_bare"] = bareMedian;
        state.counters[std::string(name) + "_ratio"] = bareMedian > 0 ? configMedian / bareMedian : 0;
    };
    report("start_ms", &Sample::startMs);
    report("rss_MB", &Sample::residentMB);
    report("pss_MB", &Sample::proportionalMB);
    state.counters["target_ratio"] = 1.5;
}
BENCHMARK(BM_StartAndMemoryBesideBareWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
