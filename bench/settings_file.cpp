// Writing and reading a settings file whose 36 macro slots are all full
// (about 716 KB), against a baseline that handles one value per file pass,
// 52 passes, as the Windows profile functions do.
#include "core/bytes.hpp"
#include "core/settings_file.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace zr;

// Event i of every slot of every group is {i & 1, 4 + i % 40, i}. For example, i = 41 gives {1, 5,
// 41}, so the first byte alternates and the second stays within 4..43.
std::unique_ptr<ConfigRecord> fullRecord() {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    for (auto& group : record->groups) {
        for (auto& slot : group.macros) {
            slot.function = kFunctionMacro;
            for (int i = 0; i < kMacroEventCount; ++i)
                slot.events[i] = {static_cast<std::uint8_t>(i & 1), static_cast<std::uint8_t>(4 + i % 40),
                                  static_cast<std::uint16_t>(i)};
        }
    }
    return record;
}

// mkdtemp replaces the trailing XXXXXX in place, hence pattern.data(). The folder and all it holds
// are removed on destruction.
class SettingsFolder {
public:
    SettingsFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zr440-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~SettingsFolder() { std::filesystem::remove_all(folder_); }
    std::filesystem::path file() const { return folder_ / "config.ini"; }

private:
    std::filesystem::path folder_;
};

// Visits 4 + kGroupCount × (4 + kMacroKeyCount) values, the baseline's 52 passes. Blocks come with
// value -1 and integers with an empty span, and the callers branch on that sign.
template <class Visit>
void forEachValue(const ConfigRecord& record, Visit&& visit) {
    visit("Setting", "normalLight", asBytes(record.normalLight), -1);
    // The record's integer fields are unsigned bytes, so they are always ≥ 0 and take the integer
    // branch of the visitors.
    visit("Setting", "group_Id", std::span<const std::uint8_t>(), record.groupId);
    visit("Setting", "tray_enabled", std::span<const std::uint8_t>(), record.osdEnabled);
    visit("Setting", "keyboardMode", std::span<const std::uint8_t>(), record.keyboardMode);
    for (int g = 0; g < kGroupCount; ++g) {
        const std::string section = "GROUP" + std::to_string(g);
        const GroupBlock& group = record.groups[g];
        visit(section, "BUTTON_INFO", asBytes(group.buttonInfo), -1);
        visit(section, "exKeyBtnFun", asBytes(group.exKeyBtnFun), -1);
        visit(section, "light", asBytes(group.light), -1);
        visit(section, "instance", asBytes(group.instance), -1);
        for (int i = 0; i < kMacroKeyCount; ++i)
            visit(section, "MACRO_INFO" + std::to_string(i), asBytes(group.macros[i]), -1);
    }
}

// Written once before the loop, so an unwritable folder is caught before timing and file_bytes has
// a file to measure. Each iteration then writes the whole record in one pass.
void BM_WriteRecord(benchmark::State& state) {
    SettingsFolder folder;
    const auto record = fullRecord();
    if (!writeRecord(*record, folder.file())) return state.SkipWithError("cannot write the settings file");
    for (auto _ : state) benchmark::DoNotOptimize(writeRecord(*record, folder.file()));
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(folder.file()));
}

// Each of the 52 values is written by its own writeInt or writeBlock call on the same file.
void BM_WriteRecordBaseline52Passes(benchmark::State& state) {
    SettingsFolder folder;
    const auto record = fullRecord();
    if (!writeRecord(*record, folder.file())) return state.SkipWithError("cannot write the settings file");
    for (auto _ : state) {
        forEachValue(*record, [&](const std::string& section, const std::string& key,
                                  std::span<const std::uint8_t> block, int value) {
            // The sign of value picks the call: the four integer settings use writeInt, all blocks
            // use writeBlock.
            const bool written = static_cast<bool>(value >= 0 ? writeInt(folder.file(), section, key, value)
                                                              : writeBlock(folder.file(), section, key, block));
            benchmark::DoNotOptimize(written);
        });
    }
}

// Each iteration does what loading a working copy does: defaults, then the file, then clamp.
void BM_ReadRecord(benchmark::State& state) {
    SettingsFolder folder;
    const auto record = fullRecord();
    if (!writeRecord(*record, folder.file())) return state.SkipWithError("cannot write the settings file");
    auto loaded = std::make_unique<ConfigRecord>();
    for (auto _ : state) {
        setDefaults(*loaded);
        readRecord(*loaded, folder.file());
        clamp(*loaded);
        benchmark::DoNotOptimize(loaded.get());
    }
    // The comparison runs only after timing ends. A mismatch marks the run as an error but does
    // not change the times already taken.
    if (!(*loaded == *record)) state.SkipWithError("read back a different record");
}

void BM_ReadRecordBaseline52Passes(benchmark::State& state) {
    SettingsFolder folder;
    const auto record = fullRecord();
    if (!writeRecord(*record, folder.file())) return state.SkipWithError("cannot write the settings file");
    auto loaded = std::make_unique<ConfigRecord>();
    // Each block is read into the front block.size() bytes of this buffer, so every block must fit
    // within sizeof(MacroSlot).
    std::vector<std::uint8_t> buffer(sizeof(MacroSlot));
    for (auto _ : state) {
        setDefaults(*loaded);
        // The source record only supplies keys and block sizes. Read values go to the buffer or
        // are discarded, so loaded keeps its defaults and only the file passes are measured.
        forEachValue(*record, [&](const std::string& section, const std::string& key,
                                  std::span<const std::uint8_t> block, int value) {
            if (value >= 0) benchmark::DoNotOptimize(readInt(folder.file(), section, key, 0));
            else readBlock(folder.file(), section, key, std::span<std::uint8_t>(buffer.data(), block.size()));
        });
    }
}

BENCHMARK(BM_WriteRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRecordBaseline52Passes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecordBaseline52Passes)->Unit(benchmark::kMillisecond);

}  // namespace
