// From a key press on an X server to message 1034 in the receiving window:
// the XTest press (what xdotool sends) goes through the server's XInput2 raw
// events, the hook library's thread, the Qt loop and the relay. The target is
// a median under 5 ms; `median_us` is the figure, `of_target` its ratio.
#include "pawl/pawl.h"
#include "platform/qt/message_event.hpp"
#include "tests/support/virtual_x_server.hpp"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// The key pressed and released in every iteration. Each release is also waited for as one more
// keystroke message, so the hook must report releases too or the wait after a release never
// returns.
constexpr std::uint8_t kXKeyCodeOfA = 38;
// of_target divides the median by this figure: a median of 2500 µs gives 0.5, and anything above
// 1.0 misses the target.
constexpr double kTargetMicroseconds = 5000.0;

// Its address is handed to installhook. Only events of MessageEvent::kType with the number
// kKeystroke raise the count that waitForKeystrokes polls.
class Receiver final : public QObject {
public:
    int keystrokes = 0;

protected:
    // Message events with any other number are consumed, returning true, but not counted. Every
    // other event type goes on to QObject.
    bool event(QEvent* event) override {
        if (event->type() != zr::platform::MessageEvent::kType) return QObject::event(event);
        if (static_cast<zr::platform::MessageEvent*>(event)->number() == zr::pawl::kKeystroke) ++keystrokes;
        return true;
    }
};

// Fakes the key through XTest with no window and the current time. The flush sends the request at
// once, so the measured time does not include it sitting in xcb's output buffer.
void fakeKey(xcb_connection_t* connection, std::uint8_t type) {
    xcb_test_fake_input(connection, type, kXKeyCodeOfA, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
}

// Runs the Qt loop until the receiver has `count` keystrokes.
void waitForKeystrokes(const Receiver& receiver, int count) {
    while (receiver.keystrokes < count) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_KeyPressToMessage(benchmark::State& state) {
    // Each run starts its own virtual X server and is skipped when the server gives no display.
    zr::test::VirtualXServer server;
    if (!server.display()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    // Both variables are set before the hook library is loaded and installed, so it connects to
    // this server and uses its x11 source.
    zr::test::ScopedEnvironment display("DISPLAY", *server.display());
    zr::test::ScopedEnvironment source("ZR440_PAWL_SOURCE", "x11");
    // Qt keeps references to argc and argv for the application's whole life. Being static, they
    // and the one QCoreApplication also serve any later runs of this benchmark in the process.
    static int argc = 1;
    static char name[] = "bench_pawl_latency";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);

    // RTLD_NOW resolves every symbol of the library at load, so an unresolvable one makes dlopen
    // fail here rather than during the timed loop.
    void* pawl = ::dlopen(ZR_BIN_DIR "/Pawl.so", RTLD_NOW | RTLD_LOCAL);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (pawl == nullptr || xcb_connection_has_error(connection) != 0) {
        state.SkipWithError("no hook library or no X connection");
        return;
    }
    const auto installhook = reinterpret_cast<int (*)(void*)>(::dlsym(pawl, "installhook"));
    const auto removehook = reinterpret_cast<int (*)()>(::dlsym(pawl, "removehook"));
    Receiver receiver;
    installhook(&receiver);

    std::vector<double> samples;
    // Only the stretch from the press to the arrival of its message is timed; SetIterationTime
    // reports it because of UseManualTime.
    for (auto _ : state) {
        const auto pressed = std::chrono::steady_clock::now();
        fakeKey(connection, XCB_KEY_PRESS);
        waitForKeystrokes(receiver, receiver.keystrokes + 1);
        const auto arrived = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(arrived - pressed).count());
        state.SetIterationTime(std::chrono::duration<double>(arrived - pressed).count());
        // The release is sent and its message awaited with timing paused. Each press therefore
        // starts with the key up and the count already including the release.
        state.PauseTiming();
        fakeKey(connection, XCB_KEY_RELEASE);
        waitForKeystrokes(receiver, receiver.keystrokes + 1);
        state.ResumeTiming();
    }
    removehook();
    xcb_disconnect(connection);
    ::dlclose(pawl);

    // nth_element only partly orders the samples. With the 300 iterations, index 150 is the upper
    // of the two middle values.
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2), samples.end());
    const double median = samples[samples.size() / 2];
    state.counters["median_us"] = median;
    state.counters["of_target"] = median / kTargetMicroseconds;
}
// A fixed 300 iterations, so the median always rests on 300 samples.
BENCHMARK(BM_KeyPressToMessage)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
