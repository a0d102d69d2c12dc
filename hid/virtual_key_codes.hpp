#pragma once

#include "core/key_code_table.hpp"

#include <array>
#include <cstdint>

namespace zr {

// The key codes that the images need for virtual keys (Left Ctrl at key index
// 92 and the keys of the built-in macros), taken from the keyboard layout at
// the moment of a download or read-back, so one image is built from one
// consistent layout.
class VirtualKeyCodes {
public:
    // Every virtual key that an image or its decoder asks for.
    static constexpr std::array<std::uint8_t, 13> kUsedKeys = {0xA2, 0x41, 0x43, 0x4E, 0x4F, 0x50, 0x53,
                                                               0x54, 0x56, 0x58, 0x59, 0x5A, 0x7B};

    VirtualKeyCodes() = default;

    // usageOf (virtual key) gives its HID usage code, 0 when none.
    template <class UsageOf>
    static VirtualKeyCodes from(UsageOf&& usageOf) {
        VirtualKeyCodes codes;
        for (const std::uint8_t vk : kUsedKeys) codes.usage_[vk] = static_cast<std::uint8_t>(usageOf(vk));
        return codes;
    }

    // From the key-code table, whose key positions hold in every layout.
    static VirtualKeyCodes fromKeyCodeTable() { return from([](int vk) { return usageFromVirtualKey(vk); }); }

    std::uint8_t usage(std::uint8_t virtualKey) const { return usage_[virtualKey]; }

private:
    std::array<std::uint8_t, 256> usage_{};
};

}  // namespace zr
