// lantern and OSD_PNG on an X display: how often they wake up and how much
// memory they hold while idle, and how long after the keyboard plugs in the
// tray icon shows (the service's own half-second waits included).
#include "core/names.hpp"
#include "hid/device/bus_client.hpp"
#include "platform/endpoint.hpp"
#include "bench/process_memory.hpp"
#include "bench/wake_ups.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"
#include "tests/support/wait_until.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using namespace zr;
namespace fs = std::filesystem;
const fs::path kBin(ZR_BIN_DIR);
// Length of each idle measurement; the counter name wakeups_per_10s assumes it stays at ten
// seconds.
constexpr auto kIdleTime = std::chrono::seconds(10);

// An X display with a notification area, in throwaway folders.
struct Desktop {
    test::TempEnvironment environment;
    test::VirtualXServer server;
    std::unique_ptr<test::Process> tray;
    std::optional<std::string> xdotool = test::findOnPath("xdotool");

    // Starts a trayer panel as the notification area on the virtual display and returns true only
    // once a visible window of class panel appears; false when Xvfb, trayer or xdotool is missing.
    bool start() {
        const auto trayer = test::findOnPath("trayer");
        if (!server.display() || !trayer || !xdotool) return false;
        ::setenv("DISPLAY", server.display()->c_str(), 1);
        ::unsetenv("QT_QPA_PLATFORM");
        tray = std::make_unique<test::Process>(*trayer, std::vector<std::string>{"--width", "10", "--height", "32"});
        return test::waitUntil([&] { return visible("panel"); });
    }
    bool visible(const std::string& windowClass) const {
        // True when xdotool finds at least one visible window whose class name matches.
        return !test::run(*xdotool, {"search", "--onlyvisible", "--classname", windowClass}).out.empty();
    }
};

// Shared by both idle benchmarks: the program's title appearing marks it as started, the
// one-second wait skips start-up work, and wake-ups are counted over one idle period.
void idle(benchmark::State& state, std::string_view program, std::string_view title) {
    Desktop desktop;
    if (!desktop.start()) return state.SkipWithError("no Xvfb, trayer or xdotool");
    test::Process process(kBin / std::string(program), {});
    if (!test::waitUntil([&] { return platform::titlePresent(title); })) return state.SkipWithError("did not start");
    std::this_thread::sleep_for(std::chrono::seconds(1));  // past the start
    long wakes = 0;
    for (auto _ : state) {
        const long before = bench::wakeUps(process.pid());
        std::this_thread::sleep_for(kIdleTime);
        wakes = bench::wakeUps(process.pid()) - before;
    }
    state.counters["wakeups_per_10s"] = static_cast<double>(wakes);
    // Resident memory is read once, after the idle period.
    state.counters["resident_MB"] = static_cast<double>(bench::residentKilobytes(process.pid())) / 1024.0;
    // The program is asked to close through its title rather than killed.
    platform::post(title, msg::kClose);
}

void BM_LanternIdle(benchmark::State& state) { idle(state, names::kExeLantern, names::kTitleLantern); }
void BM_OsdIdle(benchmark::State& state) { idle(state, names::kExeOsd, names::kTitleOsd); }

void BM_PlugInToTrayIcon(benchmark::State& state) {
    Desktop desktop;
    if (!desktop.start()) return state.SkipWithError("no Xvfb, trayer or xdotool");
    test::Process hid(kBin / "Hid", {});
    if (!test::waitUntil([] { return fs::exists(*hid::busSocketPath()); })) return state.SkipWithError("no service");
    for (auto _ : state) {
        // Timing starts before the virtual keyboard process is launched, so its own start counts
        // along with the service's waits.
        const auto plugged = std::chrono::steady_clock::now();
        test::Process keyboard(kBin / "zr440-vkbd", {}, true);
        // The tray icon counts as shown once a visible window of class lantern appears on the
        // display.
        if (!test::waitUntil([&] { return desktop.visible("lantern"); })) return state.SkipWithError("no icon");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - plugged).count());
        keyboard.write("quit\n");
        keyboard.wait();
        // Waits for lantern to leave after the keyboard quits, so the next plug-in starts it
        // afresh.
        test::waitUntil([] { return !platform::titlePresent(names::kTitleLantern); });
    }
}

BENCHMARK(BM_LanternIdle)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_OsdIdle)->Iterations(1)->Unit(benchmark::kSecond);
// Three plug-ins, each timed by hand from the keyboard's launch to the icon.
BENCHMARK(BM_PlugInToTrayIcon)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
