#pragma once

#include "hid/device/device_state.hpp"
#include "hid/device/report_descriptor.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zr::hid {

// What a hidraw node is, from the files of its HID device in sysfs, and how
// its reports travel through the node.
struct HidrawInterface {
    InterfaceInfo info;
    // The kernel keeps report numbers in front of reads and wants one in front
    // of writes; unnumbered devices get 0 written and nothing read.
    bool numbered = false;
    std::uint8_t outputReportId = 0;
};

// From the HID device's uevent text and report descriptor. The interface
// describes the top-level collection with the wanted usage page when there is
// one (0 takes the first), else the first collection.
std::optional<HidrawInterface> describeHidraw(std::string_view uevent, std::span<const std::uint8_t> descriptor,
                                              std::uint32_t wantedUsagePage);

// The bytes written to the node for one report: report number, then the report.
std::vector<std::uint8_t> framedForWrite(const HidrawInterface& interface, std::span<const std::uint8_t> report);

// An input report as the service sees it, report number first. `buffer[0]` is
// kept free and the node's `length` bytes follow it.
std::span<const std::uint8_t> inputWithNumber(const HidrawInterface& interface, std::span<std::uint8_t> buffer,
                                              std::size_t length);

}  // namespace zr::hid
