/*
 * Shared pieces for the HID tests: a key-code table, a defaulted ConfigRecord, a report sink and
 * an events recorder that keep what a UsbDriver sends and raises so tests can inspect it
 * afterwards, and a builder for the read replies the keyboard sends back.
 */
#pragma once

#include "core/bytes.hpp"
#include "core/config_record.hpp"
#include "hid/usb_driver.hpp"
#include "hid/virtual_key_codes.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zr::test {

inline VirtualKeyCodes tableKeyCodes() { return VirtualKeyCodes::fromKeyCodeTable(); }

// The caller owns the returned record; test::Bridge keeps it in a member so that the driver, which
// is built on a reference to it, never outlives it.
inline std::unique_ptr<ConfigRecord> defaultRecord() {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    return record;
}

// Copies the report's bytes so they can be kept and compared after the report itself is gone.
inline std::vector<std::uint8_t> reportBytes(const KeyboardReport& report) {
    const auto bytes = asBytes(report);
    return {bytes.begin(), bytes.end()};
}

// Keeps every report; with keyboardPresent false it counts open attempts instead.
struct RecordingSink : ReportSink {
    std::vector<KeyboardReport> reports;
    bool keyboardPresent = true;
    int openAttempts = 0;

    SendResult send(const KeyboardReport& report) override {
        // While no keyboard is present the report is dropped, so reports only ever holds reports
        // that counted as sent.
        if (!keyboardPresent) {
            ++openAttempts;
            return SendResult::noKeyboard;
        }
        reports.push_back(report);
        return SendResult::sent;
    }
};

struct Posted {
    std::uint32_t message;
    std::int64_t wParam;
    std::int64_t lParam;
    bool operator==(const Posted&) const = default;
};

struct RecordingEvents : DriverEvents {
    std::vector<std::uint8_t> keyEvents;
    std::vector<Posted> posts;

    void keyEvent(std::uint8_t code) override { keyEvents.push_back(code); }
    void post(std::uint32_t message, std::int64_t wParam, std::int64_t lParam) override {
        posts.push_back({message, wParam, lParam});
    }
};

// A read reply as the keyboard sends it: report number, 7, 0, then memory bytes.
inline std::vector<std::uint8_t> readReply(std::span<const std::uint8_t> bytes, std::size_t padTo = 62) {
    // Example: three data bytes with the default padTo give 3 + 62 = 65 bytes, byte 1 set to 7 and
    // bytes 3 to 5 holding the data; data longer than padTo grows the reply rather than being cut.
    std::vector<std::uint8_t> reply(3 + std::max(bytes.size(), padTo), 0);
    reply[1] = 7;
    for (std::size_t i = 0; i < bytes.size(); ++i) reply[3 + i] = bytes[i];
    return reply;
}

}  // namespace zr::test
