#pragma once

#include "core/config_record.hpp"
#include "hid/keyboard_report.hpp"
#include "hid/memory_images.hpp"
#include "hid/memory_map.hpp"
#include "hid/read_back.hpp"
#include "hid/virtual_key_codes.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace zr {

enum class SendResult : int { sent = 0, noKeyboard = 1 };

// Where reports go: the device link opens the keyboard, picks its interface
// and paces the reports.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual SendResult send(const KeyboardReport& report) = 0;
};

// What the report layer tells the service.
class DriverEvents {
public:
    virtual ~DriverEvents() = default;
    // A keyboard event code from a KeyEvent report.
    virtual void keyEvent(std::uint8_t code) = 0;
    // A message to the service window (a finished read: 1276).
    virtual void post(std::uint32_t message, std::int64_t wParam, std::int64_t lParam) = 0;
    // A diagnostic line; dropped unless the service shows its diagnostics.
    virtual void debugLine(std::string_view) {}
};

// The report layer: builds, seals and sends the keyboard's reports, splits
// memory ranges into them, and reassembles and decodes what is read back
// into the service's record. It knows no device, window or clock.
class UsbDriver {
public:
    UsbDriver(ReportSink& sink, DriverEvents& events, ConfigRecord& record);

    SendResult sendReport(Command command, std::uint8_t subCommand, std::uint32_t first, std::uint32_t last,
                          std::span<const std::uint8_t> payload = {});

    SendResult setProfile(std::uint8_t groupId);
    SendResult setMode(std::uint8_t keyboardMode);
    SendResult setHotKeys(const ConfigRecord& record);
    SendResult setLighting(const LightBlock& light);
    SendResult endDownload();
    SendResult prepareRange(std::uint32_t first, std::uint32_t last);
    // Nothing for a block in effect mode; else the level table in six reports.
    void setKeyLevels(const LightBlock& light);

    // WriteMemory reports of at most 52 bytes for first..last; bytes holds the
    // range from first on (missing bytes are sent as zero).
    void writeRange(std::uint32_t first, std::uint32_t last, std::span<const std::uint8_t> bytes);
    // Starts the read of one block, abandoning a read in progress, and sends
    // every request at once.
    void readRange(std::uint32_t first, std::uint32_t last, BlockKind kind, std::uint8_t profile, std::uint8_t index);
    // The read of one whole block where the memory map puts it.
    void readBlock(BlockKind kind, std::uint8_t profile, std::uint8_t index) {
        readRange(blockAddress(kind, profile, index), blockLast(kind, profile, index), kind, profile, index);
    }

    // One input report, report number first; identifier is the device
    // library's, for the diagnostics only.
    void handleInput(std::span<const std::uint8_t> report, std::uint32_t identifier = 0);

    // The settings block as last read or downloaded; its bytes 54..56 are
    // kept for the next download.
    SettingsBlock& settingsBlock() { return settingsBlock_; }
    // Set for the read that follows an arrival: that settings block brings
    // only mode and profile.
    void setArrivalFlag(bool set) { arrivalFlag_ = set; }
    bool arrivalFlag() const { return arrivalFlag_; }
    // Key codes for recognising built-in macros; those of the key-code table
    // until the service sets the current layout's.
    void setKeyCodes(const VirtualKeyCodes& codes) { keyCodes_ = codes; }
    const ReadBack& readBack() const { return readBack_; }

private:
    void traceInput(std::uint32_t identifier, std::span<const std::uint8_t> data);
    void completeRead();
    void decodeBlock(BlockKind kind, std::uint8_t profile, std::uint8_t index, std::span<const std::uint8_t> block);

    ReportSink& sink_;
    DriverEvents& events_;
    ConfigRecord& record_;
    ReadBack readBack_;
    SettingsBlock settingsBlock_{};
    VirtualKeyCodes keyCodes_ = VirtualKeyCodes::fromKeyCodeTable();
    bool arrivalFlag_ = false;
};

}  // namespace zr
