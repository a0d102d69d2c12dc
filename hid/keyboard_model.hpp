#pragma once

#include "hid/event_codes.hpp"
#include "hid/keyboard_report.hpp"
#include "hid/memory_images.hpp"
#include "hid/memory_map.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace zr {

// The keyboard's side of the report protocol: its configuration memory, its
// answers to the service's commands, and the events it sends when the user
// works its own keys. Serves the virtual keyboard and the tests.
class KeyboardModel {
public:
    // Receives every input report the keyboard sends, report number first.
    using InputSink = std::function<void(std::span<const std::uint8_t>)>;

    explicit KeyboardModel(InputSink sink);

    // One output report from the service. A report of the wrong size or with
    // a wrong checksum is counted and otherwise ignored.
    void receive(std::span<const std::uint8_t> report);

    std::span<const std::uint8_t> memory() const { return memory_; }
    std::span<std::uint8_t> memory() { return memory_; }
    int badReports() const { return badReports_; }
    int endDownloads() const { return endDownloads_; }
    const KeyLevelTable& keyLevels() const { return keyLevels_; }
    std::uint8_t keyboardMode() const;
    std::uint8_t groupId() const;

    // The user at the keyboard: each changes the memory as the keyboard does
    // and sends the event code of the change.
    void switchProfile(int profile);
    void switchMode(int mode);
    void selectEffect(int effect);
    void selectCustomPattern(int pattern);
    void selectLevel(int level);
    void pressMacroKey(int key);
    // Records a custom pattern (one byte per key index, nonzero = lit) into
    // the place from which the service reads it back: the pattern image of
    // the current profile in game mode, the settings block in normal mode.
    void recordPattern(int pattern, const std::uint8_t (&keys)[kKeyCount]);
    // Any event code, as the keyboard would send it.
    void sendEvent(std::uint8_t code);

    // The memory as a file of exactly kMemorySize bytes. A file of any other
    // size is refused and leaves the memory as it was; saving replaces the
    // file in one step.
    bool load(const std::filesystem::path& file);
    bool save(const std::filesystem::path& file) const;

private:
    void runMemoryCommand(const KeyboardReport& report);
    void runDirectCommand(const KeyboardReport& report);
    void answerRead(std::uint32_t first, std::uint32_t last);
    // The lighting fields in force: the key table of the current profile in
    // game mode, the settings block in normal mode.
    std::size_t activeFieldsAddress() const;
    LightFields activeFields() const;
    void setActiveFields(const LightFields& fields);

    InputSink sink_;
    std::vector<std::uint8_t> memory_;
    KeyLevelTable keyLevels_{};
    int badReports_ = 0;
    int endDownloads_ = 0;
};

}  // namespace zr
