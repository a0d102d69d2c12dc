/*
 * Parses sysfs uevent text: ueventValue scans KEY=value lines for one key, and parseHidId splits
 * an HID_ID value into three hexadecimal fields, each checked by hexField.
 */
#include "hid/device/uevent.hpp"

#include <charconv>

namespace zr::hid {
namespace {

std::optional<std::uint32_t> hexField(std::string_view field) {
    // At most 8 hex digits, so the value fits 32 bits.
    if (field.empty() || field.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
    // The whole field must be hex digits; any trailing character fails.
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string_view> ueventValue(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Requiring '=' right after the key keeps HID_IDX=1 from matching HID_ID; KEY= yields an
        // empty value, and the first match wins.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
            return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

std::optional<HidId> parseHidId(std::string_view value) {
    const std::size_t first = value.find(':');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = value.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto bus = hexField(value.substr(0, first));
    const auto vendor = hexField(value.substr(first + 1, second - first - 1));
    const auto product = hexField(value.substr(second + 1));
    // Each part must fit 16 bits: 0005:00012345:0001 fails on its vendor 0x12345.
    if (!bus || !vendor || !product || *bus > 0xFFFF || *vendor > 0xFFFF || *product > 0xFFFF) return std::nullopt;
    return HidId{static_cast<std::uint16_t>(*bus), static_cast<std::uint16_t>(*vendor),
                 static_cast<std::uint16_t>(*product)};
}

}  // namespace zr::hid
