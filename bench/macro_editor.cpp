// The macro editor on the program folder's skin: opening it on a full macro
// of 1220 events and drawing its list, and recording 1000 keystrokes in a
// row (appended, and inserted in front of a tail of events), reporting the
// median, the 99th percentile and the slowest keystroke. Keystrokes are
// timed in the thread's processor time, so a busy machine does not count.
#include "config/pages/macro_edit_dlg.hpp"
#include "config/pages/macro_slot_text.hpp"
#include "config/skin/control_messages.hpp"
#include "pawl/pawl.h"
#include "core/key_code_table.hpp"
#include "core/key_names.hpp"
#include "platform/xkb_keyboard_layout.hpp"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <time.h>

#include <algorithm>
#include <vector>
#include <cstring>
#include <memory>

namespace {

using namespace zr;
using namespace zr::config;

class StepClock final : public TickClock {
public:
    std::uint32_t now() override { return time += 37; }
    std::uint32_t time = 1000;
};

// The keys of the main block, as the hook library reports them.
std::vector<std::int64_t> keystrokeKeys() {
    std::vector<std::int64_t> keys;
    for (const KeyCodeRow& row : keyCodeTable())
        if (row.virtualKey != 0 && row.scanCode != 0 && row.usage < 0x65 && !row.extended)
            keys.push_back((std::int64_t{row.scanCode} << 16) | row.virtualKey);
    return keys;
}

struct Program {
    skin::SkinDocuments documents = skin::LoadSkinDocuments(ZR_BIN_DIR);
    KeyNames keyNames{std::filesystem::path(ZR_BIN_DIR) / "table.xml", platform::systemKeyboardLayout()};
    StepClock clock;
    MacroEditorContext context{documents, MacroEventNamer(documents, keyNames), clock, {}};
};

std::unique_ptr<MacroSlot> fullMacro() {
    auto slot = std::make_unique<MacroSlot>();
    std::memset(slot.get(), 0, sizeof(MacroSlot));
    const std::vector<std::int64_t> keys = keystrokeKeys();
    for (int i = 0; i < kMacroEventCount; ++i) {
        const int key = static_cast<int>(keys[static_cast<std::size_t>(i / 2) % keys.size()] & 0xFF);
        slot->events[i] = {static_cast<std::uint8_t>(i % 2), usageFromVirtualKey(key), static_cast<std::uint16_t>(i)};
    }
    return slot;
}

void BM_OpenFullMacroAndDrawItsList(benchmark::State& state) {
    Program program;
    auto slot = fullMacro();
    for (auto _ : state) {
        CMacroEditDlg dialog(*slot, program.context);
        dialog.show();
        const QImage shown = dialog.grab().toImage();
        benchmark::DoNotOptimize(shown.constBits());
        if (dialog.list().count() != kMacroEventCount) state.SkipWithError("the list is not full");
    }
}
BENCHMARK(BM_OpenFullMacroAndDrawItsList)->Unit(benchmark::kMillisecond);

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Processor milliseconds of each recorded keystroke.
using Timings = std::vector<double>;

// Records `count` keystrokes (each key pressed and released), timing each one.
void recordKeystrokes(CMacroEditDlg& dialog, const std::vector<std::int64_t>& keys, int count, Timings* timings) {
    for (int i = 0; i < count; ++i) {
        const std::int64_t key = keys[static_cast<std::size_t>(i / 2) % keys.size()];
        const double start = threadMilliseconds();
        platform::sendMessage(&dialog, pawl::kKeystroke, key, i % 2 == 0 ? 0 : 128);
        QCoreApplication::processEvents();  // the list repaints as it would on screen
        if (timings != nullptr) timings->push_back(threadMilliseconds() - start);
    }
}

void BM_Record1000Keystrokes(benchmark::State& state) {
    const bool inserting = state.range(0) != 0;
    Program program;
    const std::vector<std::int64_t> keys = keystrokeKeys();
    Timings all;
    for (auto _ : state) {
        state.PauseTiming();
        auto slot = std::make_unique<MacroSlot>();
        std::memset(slot.get(), 0, sizeof(MacroSlot));
        auto dialog = std::make_unique<CMacroEditDlg>(*slot, program.context);
        dialog->show();
        skin::CBitmapBtn& record = dialog->control(u"BUTTON_RECORD");
        record.checked = true;
        platform::sendMessage(dialog.get(), msg::kCommand, msg::kToggleReleased, platform::handleOf(&record));
        if (inserting) {
            recordKeystrokes(*dialog, keys, 220, nullptr);
            dialog->list().SetCurSel(0);
        }
        state.ResumeTiming();
        recordKeystrokes(*dialog, keys, 1000, &all);
        state.PauseTiming();
        if (dialog->list().count() != (inserting ? 1220 : 1000)) state.SkipWithError("keystrokes were lost");
        dialog.reset();
        state.ResumeTiming();
    }
    std::sort(all.begin(), all.end());
    const auto at = [&](double share) { return all[static_cast<std::size_t>(share * static_cast<double>(all.size() - 1))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["slowest_ms"] = all.back();
}
BENCHMARK(BM_Record1000Keystrokes)->Arg(0)->Arg(1)->ArgName("inserting")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
