// Any reports sent to the keyboard model: it stays within its memory and its
// level table, answers reads with replies of one fixed size, and counts every
// report it refuses.
//
// Input: chunks of 64 bytes; a chunk whose first byte has bit 7 set is sent
// as it is, any other is sealed with a valid checksum first so that the
// commands themselves are reached.
#include "hid/keyboard_model.hpp"

#include "core/bytes.hpp"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zr;
    int replies = 0;
    KeyboardModel model([&](std::span<const std::uint8_t> report) {
        if (report.size() != 1 + kReportSize) std::abort();
        ++replies;
    });
    int refused = 0;
    for (std::size_t at = 0; at < size; at += kReportSize) {
        const std::size_t n = std::min(kReportSize, size - at);
        std::vector<std::uint8_t> bytes(data + at, data + at + n);
        if (n == kReportSize && (bytes[0] & 0x80) == 0) {
            KeyboardReport report;
            std::memcpy(&report, bytes.data(), sizeof report);
            report = makeReport(static_cast<Command>(report.command), report.subCommand, reportFirst(report),
                                reportLast(report), report.payload);
            const auto sealed = asBytes(report);
            bytes.assign(sealed.begin(), sealed.end());
        } else if (n != kReportSize || !checksumValid(*reinterpret_cast<const KeyboardReport*>(bytes.data()))) {
            ++refused;
        }
        model.receive(bytes);
    }
    if (model.badReports() != refused) std::abort();
    return 0;
}
