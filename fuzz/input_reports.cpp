// Any sequence of input reports arriving during a read: the report layer reads
// no byte past a report, keeps its counts within the read, and whatever it
// decodes into the record can be encoded again.
//
// Input: kind, profile, index, flags, two bytes of range length, then reports,
// each a length byte followed by that many bytes.
#include "core/config_record.hpp"
#include "hid/key_table.hpp"
#include "hid/macro_image.hpp"
#include "hid/settings_block.hpp"
#include "hid/usb_driver.hpp"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct NullSink : zr::ReportSink {
    zr::SendResult send(const zr::KeyboardReport&) override { return zr::SendResult::sent; }
};

struct CountingEvents : zr::DriverEvents {
    int keyEvents = 0;
    int posts = 0;
    void keyEvent(std::uint8_t) override { ++keyEvents; }
    void post(std::uint32_t, std::int64_t, std::int64_t) override { ++posts; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zr;
    if (size < 6) return 0;
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    NullSink sink;
    CountingEvents events;
    auto driver = std::make_unique<UsbDriver>(sink, events, *record);

    const auto kind = static_cast<BlockKind>(data[0] % 6);
    const std::size_t natural = blockSize(kind);
    const std::uint32_t length = (data[3] & 1) != 0 || natural == 0 ? (data[4] << 8 | data[5]) : natural - 1;
    driver->setArrivalFlag((data[3] & 2) != 0);
    driver->readRange(0x1000, 0x1000 + length, kind, data[1], data[2]);

    std::size_t at = 6;
    while (at < size) {
        const std::size_t n = std::min<std::size_t>(data[at], size - at - 1);
        // An exact-size copy, so that reading past the report is caught.
        const std::vector<std::uint8_t> report(data + at + 1, data + at + 1 + n);
        driver->handleInput(report);
        at += 1 + n;
        const ReadBack& read = driver->readBack();
        if (read.received() > read.expected()) std::abort();
    }

    clamp(*record);
    const VirtualKeyCodes codes = VirtualKeyCodes::fromKeyCodeTable();
    (void)encodeSettingsBlock(*record, driver->settingsBlock());
    auto image = std::make_unique<MacroImage>();
    for (const GroupBlock& group : record->groups) {
        (void)encodeKeyTable(group, codes);
        for (const MacroSlot& slot : group.macros) encodeMacroImage(slot, codes, *image);
    }
    return 0;
}
