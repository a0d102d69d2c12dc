#pragma once

#include <cstdint>
#include <optional>

namespace zr {

// A set-1 scan code: the byte the key sends, and whether the E0 prefix comes first.
struct ScanCode {
    std::uint8_t code = 0;
    bool extended = false;

    friend bool operator==(const ScanCode&, const ScanCode&) = default;
};

// The standard AT set-1 correspondence with Linux input key codes (the
// KEY_* numbers of linux/input-event-codes.h); 0 or nothing when there is none.
int linuxKeyFromScanCode(ScanCode scanCode);
std::optional<ScanCode> scanCodeFromLinuxKey(int linuxKey);

}  // namespace zr
