#include "pawl/key_message.hpp"

#include "core/key_code_table.hpp"
#include "core/scan_code_map.hpp"
#include "pawl/pawl.h"

#include <linux/input-event-codes.h>

namespace zr::pawl {
namespace {

constexpr int kExtendedPrefix = 0xE000;

// Pause sends E1 1D 45, which no set-1 entry holds; Windows reports it as
// its virtual key at scan code 45.
constexpr int kPauseVirtualKey = 0x13;
constexpr std::uint8_t kPauseScanCode = 0x45;

// Keypad Enter sends Enter's scan code behind the E0 prefix; the key-code
// table knows it by the virtual key 0x6C, which leads back to its own usage.
constexpr ScanCode kKeypadEnter{0x1C, true};
constexpr int kKeypadEnterVirtualKey = 0x6C;

int virtualKeyAt(ScanCode scanCode) {
    if (scanCode == kKeypadEnter) return kKeypadEnterVirtualKey;
    return distinctVirtualKeyOfScanCode((scanCode.extended ? kExtendedPrefix : 0) | scanCode.code);
}

}  // namespace

std::optional<KeyMessage> keyMessage(int linuxKey, bool pressed) {
    const std::int64_t release = pressed ? 0 : kReleaseFlag;
    if (linuxKey == KEY_PAUSE) return KeyMessage{keystrokeWParam(kPauseVirtualKey, kPauseScanCode), release};
    const std::optional<ScanCode> scanCode = scanCodeFromLinuxKey(linuxKey);
    if (!scanCode) return std::nullopt;
    return KeyMessage{keystrokeWParam(virtualKeyAt(*scanCode), scanCode->code),
                      release | (scanCode->extended ? kExtendedFlag : 0)};
}

}  // namespace zr::pawl
