#pragma once

#include "hid/device/hid_device.hpp"

#include <asio/io_context.hpp>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <numeric>
#include <vector>

namespace zr::test {

inline constexpr hid::DeviceFilter kKeyboardFilter{0x0566, 0x3061, 1, 1, 0xFF00};
inline constexpr hid::InterfaceInfo kVendor{0x0566, 0x3061, 0xFF00, 0x0001};
inline constexpr hid::InterfaceInfo kBoot{0x0566, 0x3061, 0x0001, 0x0006};

inline std::array<std::uint8_t, hid::kReportSize> numberedBytes(std::uint8_t first) {
    std::array<std::uint8_t, hid::kReportSize> report{};
    std::iota(report.begin(), report.end(), first);
    return report;
}

// The library as the service uses it: the keyboard's filter, and a record of
// every notification and input report, on a loop the test turns.
class LibraryRig : public ::testing::Test {
protected:
    struct Input {
        std::uint32_t id;
        std::vector<std::uint8_t> report;
    };

    LibraryRig() {
        device.setFilter(kKeyboardFilter);
        device.setInputHandler([this](std::uint32_t id, std::span<const std::uint8_t> r) {
            inputs.push_back({id, std::vector<std::uint8_t>(r.begin(), r.end())});
        });
    }

    bool start() {
        return device.startMonitoring([this](const hid::DEVICE_STATE& s) { states.push_back(s); });
    }

    // Runs the loop until `done` holds; false after three seconds.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            loop.restart();
            loop.run_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Gives anything still on its way the time to arrive.
    void settle() {
        loop.restart();
        loop.run_for(std::chrono::milliseconds(50));
    }

    asio::io_context loop;
    hid::HidDevice device{loop};
    std::vector<hid::DEVICE_STATE> states;
    std::vector<Input> inputs;
};

}  // namespace zr::test
