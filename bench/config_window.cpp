// The configuration program's main window: the start of the program up to
// its first painted frame and its memory (as a real process), the CPU an
// idle window uses and how often it wakes on each page (on an X display),
// and the CPU the breathing and chase previews cost.
#include "bench/config_program.hpp"
#include "bench/process_memory.hpp"
#include "bench/wake_ups.hpp"
#include "config/config_dlg.hpp"
#include "config/skin/button_entry.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tests/support/config_harness.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"
#include "tests/support/wait_until.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace zr;
using bench::ProgramRig;
using Clock = std::chrono::steady_clock;
const std::filesystem::path kBin(ZR_BIN_DIR);

// User and system CPU time of a process, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

void BM_ConfigStartToFirstPaint(benchmark::State& state) {
    ProgramRig rig;
    if (!rig.connected) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    long resident = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        auto config = bench::startConfig(kBin);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        resident = bench::residentKilobytes(config->pid());
        bench::stopConfig(*config);
    }
    state.counters["rss_MB"] = static_cast<double>(resident) / 1024.0;
    state.counters["target_ms"] = 300;
    state.counters["rss_target_MB"] = 60;
}
BENCHMARK(BM_ConfigStartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// An idle window on the macro page, left alone for ten seconds.
void BM_ConfigIdleCpu(benchmark::State& state) {
    ProgramRig rig;
    if (!rig.connected) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    auto config = bench::startConfig(kBin);
    // The hover captions are drawn right after the first frame; the window is idle after that.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    double percent = 0;
    for (auto _ : state) {
        const long before = cpuTicks(config->pid());
        std::this_thread::sleep_for(std::chrono::seconds(10));
        percent = 100.0 * static_cast<double>(cpuTicks(config->pid()) - before) / (10.0 * static_cast<double>(ticksPerSecond));
    }
    bench::stopConfig(*config);
    state.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_ConfigIdleCpu)->Unit(benchmark::kSecond)->Iterations(1);

// The window on an X display, shown on one page by a click on its tab and
// then left alone, the mouse away from it, for ten seconds.
void BM_ConfigIdleWakeUps(benchmark::State& state) {
    static constexpr std::u16string_view kTabs[] = {u"BUTTON_MACRO", u"BUTTON_ASSIGN", u"BUTTON_LIGHT", u"BUTTON_DEMO"};
    ProgramRig rig;
    test::VirtualXServer server;
    const auto xdotool = test::findOnPath("xdotool");
    if (!rig.connected || !server.display() || !xdotool) return state.SkipWithError("no settings file, Xvfb or xdotool");
    ::setenv("DISPLAY", server.display()->c_str(), 1);
    ::unsetenv("QT_QPA_PLATFORM");
    auto config = bench::startConfig(kBin);
    std::string window;
    test::waitUntil([&] {
        window = test::run(*xdotool, {"search", "--onlyvisible", "--name", "ZR440 Gaming Keyboard"}).out;
        return !window.empty();
    });
    if (window.empty()) return state.SkipWithError("no window");
    window = window.substr(0, window.find('\n'));
    const auto documents = skin::LoadSkinDocuments(kBin);
    const auto page = static_cast<std::size_t>(state.range(0));
    const QPoint tab = skin::ParseButtonEntry(documents.button(u"MAIN", QStringView(kTabs[page]))).rect().center();
    test::run(*xdotool, {"mousemove", "--window", window, std::to_string(tab.x()), std::to_string(tab.y()), "click", "1",
                         "mousemove", "0", "0"});
    std::this_thread::sleep_for(std::chrono::seconds(2));
    long wakes = 0;
    for (auto _ : state) {
        const long before = bench::wakeUps(config->pid());
        std::this_thread::sleep_for(std::chrono::seconds(10));
        wakes = bench::wakeUps(config->pid()) - before;
    }
    bench::stopConfig(*config);
    state.counters["wakeups_per_10s"] = static_cast<double>(wakes);
    state.counters["target"] = 0;
}
BENCHMARK(BM_ConfigIdleWakeUps)->DenseRange(0, 3)->Unit(benchmark::kSecond)->Iterations(1);

double processCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One application for the rest of the run, drawing off the screen, made only
// when a benchmark first needs it so the programs started before it see the
// caller's display. main() ends it: an application left to the exit handlers
// is destroyed after the input devices it owns have been torn down.
std::unique_ptr<QApplication>& offscreenApplication() {
    static std::unique_ptr<QApplication> app;
    return app;
}

void startOffscreenApplication() {
    if (offscreenApplication()) return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_config_window";
    static char* argv[] = {name, nullptr};
    offscreenApplication() = std::make_unique<QApplication>(argc, argv);
}

// Runs the event loop alone for a while, as a program waits for its next
// event: unlike QTest::qWait, which wakes every 10 ms to look, it adds no
// work of its own to what is measured.
void runEventLoopFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// The share of a CPU this process uses over five seconds of its event loop.
double cpuPercentOverFiveSeconds() {
    const double before = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runEventLoopFor(std::chrono::seconds(5));
    return 100.0 * (processCpuSeconds() - before) / (static_cast<double>(wall.elapsed()) / 1000.0);
}

// The floor the breathing preview is measured against: a bare widget that
// repaints the same keyboard picture at the same rate, every 150 ms.
class BareAnimation : public QWidget {
public:
    BareAnimation() {
        const auto documents = skin::LoadSkinDocuments(kBin);
        shown_.load(QString::fromStdString(documents.picturePath(u"KEYBOARD_DLG", u"MAIN_NORMAL").string()));
        resize(shown_.size());
        connect(&ticks_, &QTimer::timeout, this, [this] { update(); });
        ticks_.start(config::CKeyboardDlg::kAnimationPeriodMs);
    }
    long frames = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(0, 0, shown_);
        ++frames;
    }

private:
    QImage shown_;
    QTimer ticks_;
};

// Starts the window in this process on the effects page playing `effect`,
// its start over; false, with the benchmark skipped, when it does not start.
bool startOnEffectsPage(test::ConfigHarness& harness, int effect, benchmark::State& state) {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    record->normalLight.effectMode = static_cast<std::uint8_t>(effect);
    if (!writeRecord(*record, test::ConfigHarness::settingsFile()) || !harness.start()) {
        state.SkipWithError("the window did not start");
        return false;
    }
    harness.showPage(3);
    if (!QTest::qWaitFor([&] { return harness.window->overCaptionsPainted(); }, 5000)) {
        state.SkipWithError("the window did not finish its start");
        return false;
    }
    return true;
}

// The window in this process on the effects page, playing effect 3 (breathing)
// or 4 (chase) for five seconds.
void BM_EffectPreviewCpu(benchmark::State& state) {
    startOffscreenApplication();
    test::ConfigHarness harness;
    if (!startOnEffectsPage(harness, static_cast<int>(state.range(0)), state)) return;
    double percent = 0;
    for (auto _ : state) percent = cpuPercentOverFiveSeconds();
    state.counters["cpu_percent"] = percent;
    state.counters["target_percent"] = 5;
}
BENCHMARK(BM_EffectPreviewCpu)->Arg(3)->Arg(4)->Unit(benchmark::kSecond)->Iterations(1);

// Counts the frames the widgets it watches paint.
class FrameCount : public QObject {
public:
    long frames = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++frames;
        return QObject::eventFilter(watched, event);
    }
};

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The one-minute load average of the machine, for reading the figures.
double loadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = 0;
    file >> load;
    return load;
}

// The breathing preview (effect 3 on the effects page) beside the bare
// animation, in one run: they take turns of one whole breathing cycle each
// (20 frames, 3 s), the one that waits hidden with its timer still running,
// so either turn carries the same idle tick of the other; which goes first
// alternates. The figures are CPU time per painted frame, medians over the
// turns, and the lowest and highest ratio of a round. The first cycle after
// the breathing starts composes its frames and is reported on its own.
void BM_BreathingBesideBareAnimation(benchmark::State& state) {
    static constexpr int kRounds = 7;
    static constexpr auto kCycle = std::chrono::milliseconds(20 * config::CKeyboardDlg::kAnimationPeriodMs);
    startOffscreenApplication();
    test::ConfigHarness harness;
    if (!startOnEffectsPage(harness, 3, state)) return;
    config::CKeyboardDlg& keyboard = harness.window->keyboard();
    FrameCount preview;
    keyboard.installEventFilter(&preview);
    BareAnimation bare;

    // CPU microseconds per frame painted over one cycle; the first show of a
    // window paints it whole, which is let pass before the cycle starts.
    const auto perFrame = [&](QWidget& shown, QWidget& hidden, const long& frames) {
        hidden.hide();
        shown.show();
        runEventLoopFor(std::chrono::milliseconds(200));
        const long framesBefore = frames;
        const double before = processCpuSeconds();
        runEventLoopFor(kCycle);
        const long painted = frames - framesBefore;
        return painted > 0 ? 1e6 * (processCpuSeconds() - before) / static_cast<double>(painted) : 0.0;
    };
    QWidget& window = *harness.window;
    std::vector<double> previewCosts;
    std::vector<double> bareCosts;
    std::vector<double> ratios;
    double firstCycle = 0;
    for (auto _ : state) {
        keyboard.setAnimation(false);
        bare.hide();
        runEventLoopFor(std::chrono::milliseconds(200));
        keyboard.setAnimation(true);
        const long framesBefore = preview.frames;
        const double before = processCpuSeconds();
        runEventLoopFor(kCycle);
        firstCycle = 1e6 * (processCpuSeconds() - before) / static_cast<double>(std::max(1L, preview.frames - framesBefore));
        for (int round = 0; round < kRounds; ++round) {
            double previewCost = 0;
            double bareCost = 0;
            if (round % 2 == 0) {
                previewCost = perFrame(window, bare, preview.frames);
                bareCost = perFrame(bare, window, bare.frames);
            } else {
                bareCost = perFrame(bare, window, bare.frames);
                previewCost = perFrame(window, bare, preview.frames);
            }
            if (previewCost <= 0 || bareCost <= 0) return state.SkipWithError("a turn painted no frame");
            previewCosts.push_back(previewCost);
            bareCosts.push_back(bareCost);
            ratios.push_back(previewCost / bareCost);
        }
    }
    const double previewMedian = medianOf(previewCosts);
    const double bareMedian = medianOf(bareCosts);
    state.counters["breathing_us_per_frame"] = previewMedian;
    state.counters["bare_us_per_frame"] = bareMedian;
    state.counters["ratio"] = previewMedian / bareMedian;
    state.counters["ratio_lowest"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_highest"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["first_cycle_us_per_frame"] = firstCycle;
    state.counters["load_average"] = loadAverage();
    state.counters["target_ratio"] = 1.5;
}
BENCHMARK(BM_BreathingBesideBareAnimation)->Unit(benchmark::kSecond)->Iterations(1);

// The floor the breathing preview is measured against, alone.
void BM_BareAnimationCpu(benchmark::State& state) {
    startOffscreenApplication();
    BareAnimation bare;
    bare.show();
    double percent = 0;
    for (auto _ : state) percent = cpuPercentOverFiveSeconds();
    state.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_BareAnimationCpu)->Unit(benchmark::kSecond)->Iterations(1);

// Profile changes reported by the device service (2926) on the macro page,
// each naming another profile than the last, handled and painted: the cost
// of one message. The window starts on `record`.
void measureProfileChanges(benchmark::State& state, const ConfigRecord& record) {
    startOffscreenApplication();
    test::ConfigHarness harness;
    if (!writeRecord(record, test::ConfigHarness::settingsFile()) || !harness.start() ||
        !QTest::qWaitFor([&] { return harness.window->overCaptionsPainted(); }, 5000)) {
        state.SkipWithError("the window did not start");
        return;
    }
    // Each message unchecks one profile button and checks another: both must
    // be painted within the iteration, or the figure leaves out the frame the
    // user waits for.
    FrameCount paints;
    for (const config::MainButton each :
         {config::MainButton::Profile1, config::MainButton::Profile2, config::MainButton::Profile3})
        harness.window->button(each).installEventFilter(&paints);
    std::int64_t profile = 0;
    for (auto _ : state) {
        profile = (profile + 1) % kGroupCount;
        platform::sendMessage(harness.window.get(), msg::kProfileChanged, 0, profile);
        QCoreApplication::processEvents();
    }
    const double perMessage = static_cast<double>(paints.frames) / static_cast<double>(state.iterations());
    if (perMessage < 2) state.SkipWithError("a profile button was not painted within its message");
    state.counters["button_paints_per_message"] = perMessage;
    state.counters["target_us"] = 20;
}

// Three profiles alike: only the profile buttons change.
void BM_ProfileChangeMessage(benchmark::State& state) {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    measureProfileChanges(state, *record);
}
BENCHMARK(BM_ProfileChangeMessage)->Unit(benchmark::kMicrosecond);

// Profiles whose G-keys differ: every change also writes nine to seventeen
// G-key labels anew.
void BM_ProfileChangeMessageNewLabels(benchmark::State& state) {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    for (int g = 0; g < 9; ++g) record->groups[1].macros[g].function = 49 + g;
    for (std::uint8_t& function : record->groups[2].exKeyBtnFun) function = kFunctionDisabled;
    for (int g = 0; g < kMacroKeyCount; ++g) record->groups[2].macros[g].function = kFunctionDisabled;
    measureProfileChanges(state, *record);
}
BENCHMARK(BM_ProfileChangeMessageNewLabels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    offscreenApplication().reset();
    benchmark::Shutdown();
    return 0;
}
