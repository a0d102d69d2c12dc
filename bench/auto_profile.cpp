// Profiles that follow the window in front, with the real programs on Xvfb
// under openbox: how long from the moment the window manager announces a new
// active window (the moment lantern learns of it) to the SetProfile report
// reaching the virtual keyboard, and how often lantern wakes while the
// active window stays.
#include "core/auto_profile.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "hid/device/bus_client.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "platform/x11_active_window.hpp"
#include "bench/wake_ups.hpp"
#include "tests/support/process.hpp"
#include "tests/support/report_log.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"
#include "tests/support/wait_until.hpp"

#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using namespace zr;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// Folder fixed at build time that Hid, zr440-vkbd and lantern are started from.
const fs::path kBin(ZR_BIN_DIR);

// Counts every SetProfile report logged so far; callers only compare a count taken before a switch
// with later ones, so older reports do not matter.
std::size_t setProfileReports(const fs::path& log) { return test::profilesSent(log).size(); }

// Xvfb, openbox, two windows of programs with rules for profiles 2 and 3,
// the rules on, all in throwaway folders.
struct Session {
    test::TempEnvironment environment;
    test::VirtualXServer server;
    std::unique_ptr<test::Process> windowManager;
    std::vector<std::unique_ptr<test::Process>> windows;
    std::optional<std::string> xdotool = test::findOnPath("xdotool");
    // Empty when the connection to the X server fails, which makes start() return false; the
    // benchmarks use it only after start() succeeded.
    std::optional<platform::X11ActiveWindow> display;

    fs::path folder() const { return environment.folder().path(); }

    bool start() {
        // A missing prerequisite returns false so the benchmark is skipped rather than failed.
        // DISPLAY is set before openbox and the windows start so all of them use the virtual
        // server, and the Wayland and Qt platform variables are cleared so the windows come up on
        // X.
        if (!server.display() || !xdotool || !test::onPath("openbox")) return false;
        ::setenv("DISPLAY", server.display()->c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
        windowManager = std::make_unique<test::Process>("/usr/bin/env", std::vector<std::string>{"openbox", "--sm-disable"});
        // The rules go into the throwaway settings file before any window opens, mapping the
        // instance names racer and shooter to profile indices 1 and 2.
        const FileResult stored = updateAutoProfileRules(platform::settingsFile(), [](AutoProfileRules& rules) {
            rules.enabled = true;
            rules.set("racer", 1);
            rules.set("shooter", 2);
        });
        if (!stored) return false;
        display = platform::X11ActiveWindow::connect();
        if (!display) return false;
        fs::create_directory(folder() / "programs");
        for (const char* program : {"racer", "shooter"}) {
            // Each program is a copy of the same test window under the rule's name, so its
            // instance name is what the rules match.
            fs::copy_file(ZR_TEST_WINDOW, folder() / "programs" / program);
            // Until the window manager runs, a new window takes no focus: started again until one does.
            for (int attempt = 0; attempt < 10; ++attempt) {
                windows.push_back(std::make_unique<test::Process>(folder() / "programs" / program,
                                                                  std::vector<std::string>{program, program}));
                if (test::waitUntil([&] { return display->current().instanceName == program; }, 1000)) break;
                // Up to ten tries of one second each; a window that took no focus is dropped
                // before the next try.
                windows.pop_back();
            }
            if (display->current().instanceName != program) return false;
        }
        return true;
    }
    std::string window(const std::string& name) const {
        // The anchored pattern matches the title exactly; only the first window id is kept, and an
        // empty string comes back when none is found.
        const std::string found = test::run(*xdotool, {"search", "--name", "^" + name + "$"}).out;
        return found.substr(0, found.find('\n'));
    }
    // Waits until the window manager has announced a new active window.
    bool activeWindowChanged() {
        pollfd watch{display->fd(), POLLIN, 0};
        for (;;) {
            // Events already queued count first, so an announcement that came before the call is
            // not missed; each poll waits at most five seconds and a timeout or error returns
            // false.
            if (display->takeEvents()) return true;
            if (::poll(&watch, 1, 5000) <= 0) return false;
        }
    }
};

void BM_FocusChangeToSetProfileReport(benchmark::State& state) {
    Session session;
    if (!session.start()) return state.SkipWithError("no Xvfb, openbox or xdotool");
    test::Process hid(kBin / "Hid", {});
    if (!test::waitUntil([] { return fs::exists(*hid::busSocketPath()); })) return state.SkipWithError("no service");
    const fs::path log = session.folder() / "reports.log";
    // lantern's title is waited for after the virtual keyboard starts; the keyboard writes the
    // reports it receives to the log.
    test::Process keyboard(kBin / "zr440-vkbd", {"--log", log.string()}, true);
    if (!test::waitUntil([] { return platform::titlePresent(names::kTitleLantern); }))
        return state.SkipWithError("no lantern");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string windows[] = {session.window("racer"), session.window("shooter")};
    std::vector<double> times;
    // Alternates 0, 1, 0 and so on: shooter started last and holds the focus, so activating racer
    // first, then each other window in turn, always changes the active window.
    int next = 0;
    for (auto _ : state) {
        const std::size_t before = setProfileReports(log);
        // Drains leftover announcements so the wait below sees only this activation's.
        session.display->takeEvents();
        test::Process activate(*session.xdotool, {"windowactivate", windows[next]});
        next = 1 - next;
        if (!session.activeWindowChanged()) return state.SkipWithError("the focus did not change");
        // Timing starts at the announcement, so xdotool's own start is left out.
        const auto announced = Clock::now();
        // Checks the log every 200 microseconds and skips the benchmark if no new report arrives
        // within five seconds.
        while (setProfileReports(log) == before) {
            if (Clock::now() - announced > std::chrono::seconds(5)) return state.SkipWithError("no SetProfile");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - announced).count();
        times.push_back(seconds);
        state.SetIterationTime(seconds);
        activate.wait();
        // The settings file write and lantern's reading of it that follow
        // each switch end before the next focus change.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    std::sort(times.begin(), times.end());
    // With 20 sorted times this takes index 10, the upper of the two middle values.
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2] * 1000.0;
    keyboard.write("quit\n");
    keyboard.wait();
}

void BM_LanternIdleWhileFollowing(benchmark::State& state) {
    Session session;
    if (!session.start()) return state.SkipWithError("no Xvfb, openbox or xdotool");
    test::Process lantern(kBin / "lantern", {});
    if (!test::waitUntil([] { return platform::titlePresent(names::kTitleLantern); }))
        return state.SkipWithError("lantern did not start");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    long wakes = 0;
    for (auto _ : state) {
        const long before = bench::wakeUps(lantern.pid());
        std::this_thread::sleep_for(std::chrono::seconds(10));
        wakes = bench::wakeUps(lantern.pid()) - before;
    }
    state.counters["wakeups_per_10s"] = static_cast<double>(wakes);
    platform::post(names::kTitleLantern, msg::kClose);
}

BENCHMARK(BM_FocusChangeToSetProfileReport)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanternIdleWhileFollowing)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
