/*
 * Turns a hidraw node's uevent text and report descriptor into the interface description, then
 * adds or strips the report number around each report. The `numbered` flag and output report id
 * that describeHidraw records decide how framedForWrite and inputWithNumber frame every write and
 * read.
 */
#include "hid/device/hidraw_interface.hpp"

#include "hid/device/uevent.hpp"

#include <algorithm>

namespace zr::hid {

std::optional<HidrawInterface> describeHidraw(std::string_view uevent, std::span<const std::uint8_t> descriptor,
                                              std::uint32_t wantedUsagePage) {
    const auto idText = ueventValue(uevent, "HID_ID");
    if (!idText) return std::nullopt;
    const auto id = parseHidId(*idText);
    const auto summary = parseReportDescriptor(descriptor);
    if (!id || !summary) return std::nullopt;

    const auto& collections = summary->collections;
    auto chosen = std::find_if(collections.begin(), collections.end(),
                               [&](const TopCollection& c) { return c.usagePage == wantedUsagePage; });
    // Falls back to the first collection when 0 asks for any page or no collection has the wanted
    // one; begin() is a real element here because an empty list already gave nothing.
    if (wantedUsagePage == 0 || chosen == collections.end()) chosen = collections.begin();

    return HidrawInterface{InterfaceInfo{id->vendorId, id->productId, chosen->usagePage, chosen->usage},
                           summary->numbered, chosen->outputReportId};
}

std::vector<std::uint8_t> framedForWrite(const HidrawInterface& interface, std::span<const std::uint8_t> report) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(report.size() + 1);
    // A numbered device with output id 5 and a 64-byte report gets 65 bytes starting with 5.
    bytes.push_back(interface.numbered ? interface.outputReportId : 0);
    bytes.insert(bytes.end(), report.begin(), report.end());
    return bytes;
}

std::span<const std::uint8_t> inputWithNumber(const HidrawInterface& interface, std::span<std::uint8_t> buffer,
                                              std::size_t length) {
    if (buffer.empty()) return {};
    // Keeps the data behind the free byte: a 16385-byte buffer allows at most 16384.
    length = std::min(length, buffer.size() - 1);
    if (interface.numbered) return buffer.subspan(1, length);
    // For unnumbered devices the free byte becomes report number 0, so the span is length + 1
    // bytes.
    buffer[0] = 0;
    return buffer.first(length + 1);
}

}  // namespace zr::hid
