// Every image of a full download for a record whose 36 macro keys all hold
// full recorded macros, and the report layer sending them.
#include "core/bytes.hpp"
#include "core/config_record.hpp"
#include "hid/key_level_table.hpp"
#include "hid/key_table.hpp"
#include "hid/macro_image.hpp"
#include "hid/memory_map.hpp"
#include "hid/pattern_image.hpp"
#include "hid/settings_block.hpp"
#include "hid/usb_driver.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

// Counts every allocation, so the report layer's benchmarks can show that
// sending and receiving reports allocates nothing.
namespace {
// Counts calls of the replaced global operator new. Each benchmark reads it after its setup and
// again after its loop.
std::atomic<std::uint64_t> allocations{0};
}  // namespace

// GCC takes the replaced pair for a mismatch of new and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// A size of 0 is raised to 1, so every call asks malloc for a real block. Failure throws
// bad_alloc, as a replacement of this form must. The aligned forms are not replaced, so their
// allocations are not counted.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Both delete forms free what malloc returned. The sized form ignores the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace zr;

// Fills every event of every macro slot in every group. Step s % 4 chooses press or release and
// the key. For s = 5 this is step 1, a press of 0x04 + 1 = 0x05. For s = 6 it is the release of
// the same key. The letter cycles every 104 events, and the last field holds s.
std::unique_ptr<ConfigRecord> fullRecord() {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    for (GroupBlock& group : record->groups) {
        for (MacroSlot& slot : group.macros) {
            slot.function = kFunctionMacro;
            for (int s = 0; s < kMacroEventCount; ++s) {
                // Shift, a letter, its release and Shift's release, over and over.
                static constexpr std::uint8_t keys[] = {0xE1, 0x04, 0x04, 0xE1};
                const int step = s % 4;
                slot.events[s] = {static_cast<std::uint8_t>(step >= 2 ? 1 : 0),
                                  static_cast<std::uint8_t>(keys[step] + (step == 1 || step == 2 ? (s / 4) % 26 : 0)),
                                  static_cast<std::uint16_t>(s)};
            }
        }
        group.light.effectEnabled = 0;
    }
    return record;
}

// One iteration encodes the settings block, each group's key table, custom patterns and macros,
// and one key level table for the active light.
void encodeEveryImage(benchmark::State& state) {
    const auto record = fullRecord();
    const VirtualKeyCodes codes = VirtualKeyCodes::fromKeyCodeTable();
    const SettingsBlock retained{};
    // Allocated once, outside the loop, and overwritten by every encodeMacroImage call.
    auto image = std::make_unique<MacroImage>();
    for (auto _ : state) {
        SettingsBlock settings = encodeSettingsBlock(*record, retained);
        benchmark::DoNotOptimize(settings);
        for (const GroupBlock& group : record->groups) {
            KeyTable table = encodeKeyTable(group, codes);
            benchmark::DoNotOptimize(table);
            for (const auto& pattern : group.light.customPattern) {
                PatternImage patternImage = encodePatternImage(pattern);
                benchmark::DoNotOptimize(patternImage);
            }
            for (const MacroSlot& slot : group.macros) {
                encodeMacroImage(slot, codes, *image);
                benchmark::DoNotOptimize(image->frames[0]);
            }
        }
        KeyLevelTable levels = encodeKeyLevelTable(activeLight(*record));
        benchmark::DoNotOptimize(levels);
        // Makes the stores into the reused image count as observed, so encoding is not dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(encodeEveryImage)->Unit(benchmark::kMicrosecond);

// Accepts every report. It sums the first payload byte so each send has an effect that
// DoNotOptimize keeps.
struct NullSink : ReportSink {
    std::uint64_t bytes = 0;
    SendResult send(const KeyboardReport& report) override {
        bytes += report.payload[0];
        return SendResult::sent;
    }
};

struct NullEvents : DriverEvents {
    void keyEvent(std::uint8_t) override {}
    void post(std::uint32_t, std::int64_t, std::int64_t) override {}
};

// Sealing and handing over the 237 reports of one macro image.
void writeMacroImage(benchmark::State& state) {
    auto record = fullRecord();
    NullSink sink;
    NullEvents events;
    UsbDriver driver(sink, events, *record);
    auto image = std::make_unique<MacroImage>();
    encodeMacroImage(record->groups[0].macros[0], VirtualKeyCodes::fromKeyCodeTable(), *image);
    // Read after the driver and image are set up, so the counter covers only the timed writes.
    const std::uint64_t before = allocations;
    for (auto _ : state) {
        // The end address is inclusive, hence the minus one.
        driver.writeRange(macroImageAddress(0, 0), macroImageAddress(0, 0) + sizeof *image - 1, asBytes(*image));
    }
    state.counters["allocations"] = static_cast<double>(allocations - before);
    benchmark::DoNotOptimize(sink.bytes);
    // The 237 is taken as the reports per image, so the items rate is reports per second.
    state.SetItemsProcessed(state.iterations() * 237);
}
BENCHMARK(writeMacroImage)->Unit(benchmark::kMicrosecond);

// Reassembling and decoding one macro image from its 199 replies.
void readMacroImage(benchmark::State& state) {
    auto record = fullRecord();
    NullSink sink;
    NullEvents events;
    UsbDriver driver(sink, events, *record);
    auto image = std::make_unique<MacroImage>();
    encodeMacroImage(record->groups[0].macros[0], VirtualKeyCodes::fromKeyCodeTable(), *image);
    const auto bytes = asBytes(*image);
    // A 3-byte header followed by up to 62 image bytes per reply.
    std::uint8_t reply[65] = {0, 7, 0};
    const std::uint64_t before = allocations;
    for (auto _ : state) {
        driver.readRange(macroImageAddress(0, 0), macroImageAddress(0, 0) + sizeof *image - 1, BlockKind::macroImage, 0, 0);
        // Slices the image into 62-byte replies. The last reply may be shorter, and its tail keeps
        // bytes from the previous slice.
        for (std::size_t at = 0; at < bytes.size(); at += 62) {
            const std::size_t n = std::min<std::size_t>(62, bytes.size() - at);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, reply + 3);
            driver.handleInput(reply);
        }
    }
    state.counters["allocations"] = static_cast<double>(allocations - before);
    state.SetItemsProcessed(state.iterations() * 199);
}
BENCHMARK(readMacroImage)->Unit(benchmark::kMicrosecond);

}  // namespace
