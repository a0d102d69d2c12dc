// The device service against the virtual keyboard, as real programs: the
// pace of a download (reports per 10 ms) and the latency of a keyboard
// event until its message reaches the configuration program's title.
#include "core/config_files.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "hid/device/bus_client.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"

#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace zr;
using Clock = std::chrono::steady_clock;
// Folder holding the built programs; each process these benchmarks start, the service and the
// virtual keyboard, is looked up here.
const std::filesystem::path kBin(ZR_BIN_DIR);

template <class Condition>
bool waitUntil(Condition&& condition, int timeoutMs = 10'000) {
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// Counts newline bytes, so a last line without its newline is not counted yet. The benchmarks take
// each line of the keyboard's log as one report it received.
std::size_t lineCount(const std::filesystem::path& file) {
    const std::string text = test::readBytes(file);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Tries a receive first, so an already queued message comes back without polling. Otherwise it
// waits up to timeoutMs for the socket to become readable and receives once. A timeout, a poll
// error, or a wake-up with nothing to receive gives nullopt, which ends the callers' loops.
std::optional<platform::Message> waitForMessage(platform::Endpoint& endpoint, int timeoutMs) {
    pollfd pfd{endpoint.fd(), POLLIN, 0};
    if (auto message = endpoint.receive()) return message;
    if (::poll(&pfd, 1, timeoutMs) <= 0) return std::nullopt;
    return endpoint.receive();
}

// The temporary environment is declared first, so it is built before both processes and destroyed
// after them.
struct Rig {
    test::TempEnvironment environment;
    std::unique_ptr<test::Process> hid;
    std::unique_ptr<test::Process> keyboard;

    // The keyboard starts only once the service's bus socket exists. The rig is ready when the
    // keyboard's log holds its first line. It returns false if either wait passes its 10 s
    // default.
    bool start() {
        hid = std::make_unique<test::Process>(kBin / "Hid", std::vector<std::string>{});
        if (!waitUntil([] { return std::filesystem::exists(*hid::busSocketPath()); })) return false;
        keyboard = std::make_unique<test::Process>(
            kBin / "zr440-vkbd", std::vector<std::string>{"--log", (environment.folder() / "log").string()}, true);
        return waitUntil([this] { return lineCount(environment.folder() / "log") >= 1; });
    }
};

// Runs exactly once and measures wall time from the download request to the last report in the
// log.
void BM_DownloadPace(benchmark::State& state) {
    Rig rig;
    if (!rig.start()) return state.SkipWithError("the service did not start");
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    for (int i = 0; i < 4; ++i) {
        // Turns the first four slots of the first group into macros, each with one event, so the
        // download carries macro data.
        record->groups[0].macros[i].function = kFunctionMacro;
        record->groups[0].macros[i].events[0] = {0, 4, 1};
    }
    if (!writeRecord(*record, platform::settingsFile())) return state.SkipWithError("cannot write the settings file");
    // Binding the progress title makes this process receive the progress window's messages.
    auto progress = platform::Endpoint::bind(names::kTitleProgress);
    const auto log = rig.environment.folder() / "log";
    for (auto _ : state) {
        // The first download after an arrival sends everything.
        const std::size_t before = lineCount(log);
        const auto begin = Clock::now();
        platform::post(names::kTitleHid, msg::kDownload);
        // Messages other than kClose are skipped. Up to 60 s of silence ends the wait early.
        while (auto message = waitForMessage(*progress, 60'000)) {
            if (message->message == msg::kClose) break;
        }
        // EndDownload follows the closing of the progress window.
        const std::size_t expected = 3 + 3 * 86 + 4 * 238 + 5;
        waitUntil([&] { return lineCount(log) >= before + expected; });
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        const auto reports = static_cast<double>(lineCount(log) - before);
        state.SetIterationTime(seconds);
        state.counters["reports"] = reports;
        // Measured time over nominal time at 10 ms per report: for 1218 reports the nominal time
        // is 12.18 s, so 13.4 s gives 1.10.
        state.counters["time_per_nominal"] = seconds / (reports * 0.010);
    }
}

void BM_EventLatency(benchmark::State& state) {
    Rig rig;
    if (!rig.start()) return state.SkipWithError("the service did not start");
    // A full configuration makes the settings file as large as it gets.
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    if (!writeRecord(*record, platform::settingsFile())) return state.SkipWithError("cannot write the settings file");
    // Binding the configuration title receives what the service sends to the configuration
    // program.
    auto config = platform::Endpoint::bind(names::kTitleConfig);
    int profile = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        // Cycles the command through profile 2, 3, 1, 2 and so on, so each event is a real change.
        profile = (profile + 1) % 3;
        const auto begin = Clock::now();
        rig.keyboard->write("profile " + std::to_string(profile + 1) + "\n");
        // Up to 5 s of silence ends the loop. That iteration is still timed and sampled.
        while (auto message = waitForMessage(*config, 5'000)) {
            if (message->message == msg::kProfileChanged) break;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        samples.push_back(seconds * 1000);
        state.SetIterationTime(seconds);
    }
    std::sort(samples.begin(), samples.end());
    // Index size / 2: for 100 samples this is the 51st, the upper of the two middle values.
    if (!samples.empty()) state.counters["median_ms"] = samples[samples.size() / 2];
}

// Thirty-two profile changes while the configuration window has stopped
// reading its messages: the service goes on without waiting for it.
void BM_EventsWithAStuckConfigurationWindow(benchmark::State& state) {
    Rig rig;
    if (!rig.start()) return state.SkipWithError("the service did not start");
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    record->osdEnabled = 0;
    if (!writeRecord(*record, platform::settingsFile())) return state.SkipWithError("cannot write the settings file");
    // This endpoint is bound and never read during timing, so messages to the configuration
    // program pile up unread.
    auto stuck = platform::Endpoint::bind(names::kTitleConfig);
    constexpr int kEvents = 32;
    for (auto _ : state) {
        std::string commands;
        // 31 commands alternating profile 1 and 2, then profile 3. The wait below looks for
        // groupId 2, which is the value this benchmark expects after "profile 3".
        for (int i = 0; i < kEvents - 1; ++i) commands += "profile " + std::to_string(i % 2 + 1) + "\n";
        commands += "profile 3\n";
        const auto begin = Clock::now();
        rig.keyboard->write(commands);
        if (!waitUntil([] { return importConfiguration(platform::settingsFile()).groupId == 2; }, 60'000))
            return state.SkipWithError("the events were not handled");
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(seconds);
        // For example, 640 ms for 32 events gives 20 ms each.
        state.counters["per_event_ms"] = seconds * 1000 / kEvents;
        // Writes the starting record back and drains the queued messages, so the next iteration
        // starts from the same file and an empty queue.
        if (!writeRecord(*record, platform::settingsFile())) return state.SkipWithError("cannot reset the settings");
        while (stuck->receive()) {
        }
    }
}

// Manual time uses the durations passed to SetIterationTime, not the framework's own timer.
BENCHMARK(BM_DownloadPace)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventLatency)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventsWithAStuckConfigurationWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
