#pragma once

#include "core/config_record.hpp"
#include "hid/progress_scale.hpp"
#include "hid/usb_driver.hpp"

#include <array>
#include <cstdint>
#include <functional>

namespace zr::hid {

// What a download sends: the settings block or not, and per profile the
// change mask (bit 0 key table and patterns, bit 1 + i macro slot i).
struct DownloadPlan {
    bool settings = false;
    std::array<std::uint32_t, kGroupCount> masks{};
};

DownloadPlan planDownload(const ConfigRecord& previous, const ConfigRecord& current, bool full);

struct DownloadHooks {
    std::function<void(Progress)> progress;
    // Between the lighting and EndDownload: the final progress and the
    // closing of the progress window.
    std::function<void()> beforeEnd;
};

// Sends one download in its fixed order: settings block, then per profile key
// table, patterns and macro images with progress at every macro key, then
// mode, profile, hot keys, lighting, key levels and EndDownload.
void sendDownload(UsbDriver& driver, const ConfigRecord& record, const DownloadPlan& plan,
                  const VirtualKeyCodes& codes, const DownloadHooks& hooks);

}  // namespace zr::hid
