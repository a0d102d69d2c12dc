// Any bytes as the report descriptor of a hidraw node (and, split at the
// first zero byte, the uevent text before it): parsing never fails hard, and
// what it finds is consistent.
#include "hid/device/hidraw_interface.hpp"
#include "hid/device/report_descriptor.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zr::hid;
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto summary = parseReportDescriptor(bytes)) {
        if (summary->collections.empty()) std::abort();
        for (const TopCollection& c : summary->collections) {
            if (!summary->numbered && (c.inputReportId != 0 || c.outputReportId != 0)) std::abort();
        }
    }

    const auto split = std::find(bytes.begin(), bytes.end(), 0);
    const std::string_view uevent(reinterpret_cast<const char*>(data), static_cast<std::size_t>(split - bytes.begin()));
    const auto descriptor = split == bytes.end() ? std::span<const std::uint8_t>() : std::span(split + 1, bytes.end());
    if (const auto interface = describeHidraw(uevent, descriptor, 0xFF00)) {
        const std::uint8_t report[64] = {};
        if (framedForWrite(*interface, report).size() != 65) std::abort();
    }
    return 0;
}
