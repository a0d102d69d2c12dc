#pragma once

#include "hid/keyboard_model.hpp"
#include "hid/usb_driver.hpp"
#include "hid_test_support.hpp"

#include <memory>

namespace zr::test {

// The report layer wired straight to a keyboard model: every report reaches
// the model at once and every reply comes back at once.
struct Bridge : ReportSink {
    std::unique_ptr<ConfigRecord> record = defaultRecord();
    RecordingEvents events;
    UsbDriver driver{*this, events, *record};
    // The driver that receives the model's input reports.
    UsbDriver* listener = &driver;
    KeyboardModel model{[this](std::span<const std::uint8_t> report) { listener->handleInput(report); }};
    int reportsSent = 0;

    Bridge() { driver.setKeyCodes(tableKeyCodes()); }

    SendResult send(const KeyboardReport& report) override {
        ++reportsSent;
        model.receive(asBytes(report));
        return SendResult::sent;
    }
};

}  // namespace zr::test
