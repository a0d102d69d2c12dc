#include "hid/service/hid_service.hpp"

#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "hid/macro_image.hpp"
#include "hid/download.hpp"
#include "hid/service/keyboard_events.hpp"

#include <cstdio>

namespace zr::hid {

HidService::HidService(DeviceLibrary& library, Peers& peers, Scheduler& scheduler, ServiceFolders folders,
                       std::function<VirtualKeyCodes()> keyCodes)
    : peers_(peers),
      scheduler_(scheduler),
      folders_(std::move(folders)),
      keyCodes_(std::move(keyCodes)),
      record_(std::make_unique<ConfigRecord>()),
      queue_(scheduler, kReportGap),
      link_(library, scheduler, *this),
      driver_(*this, *this, *record_),
      osd_(peers, scheduler) {
    setDefaults(*record_);
}

void HidService::start() {
    presenceChanged(false);
    loadRecord();
    link_.openDevice();
}

void HidService::loadRecord() {
    setDefaults(*record_);
    readRecord(*record_, folders_.settingsFile);
    clamp(*record_);
}

void HidService::handleMessage(std::uint32_t message, std::int64_t wParam, std::int64_t) {
    switch (message) {
        case msg::kDownload: download(); break;
        case msg::kUpload: startUpload(); break;
        case msg::kKeyboardEvent: keyboardEvent(static_cast<std::uint8_t>(wParam)); break;
        default: break;
    }
}

void HidService::presenceChanged(bool present) {
    watchdog_ = 0;
    patternReadPending_ = false;
    recordedPattern_ = -1;
    writeDevicePlug(folders_.settingsFile, present ? 1 : 0);
    if (present) {
        fullDownload_ = true;
        if (!peers_.present(names::kTitleLantern)) peers_.start(names::kExeLantern);
    } else {
        peers_.post(names::kTitleLantern, msg::kClose, 0, 0);
        peers_.post(names::kTitleConfig, msg::kClose, 0, 0);
        fullDownload_ = false;
    }
}

void HidService::arrivalSettled() {
    driver_.setArrivalFlag(true);
    driver_.setKeyCodes(keyCodes_());
    driver_.readRange(kSettingsFirst, kSettingsLast, BlockKind::settings, 0, 0);
}

void HidService::input(std::span<const std::uint8_t> report) { driver_.handleInput(report); }

void HidService::keyEvent(std::uint8_t code) { keyboardEvent(code); }

void HidService::post(std::uint32_t message, std::int64_t wParam, std::int64_t lParam) {
    // A finished read is handled as a message after the input that completed
    // it, so the next read it starts is not mixed with the one just ending.
    if (message != msg::kReadDone) return;
    scheduler_.defer([this, wParam, lParam] {
        readCompleted(static_cast<BlockKind>(wParam), static_cast<int>(lParam & 0xFF), static_cast<int>(lParam >> 16));
    });
}

SendResult HidService::send(const KeyboardReport& report) {
    if (!link_.open() && !link_.openDevice()) return SendResult::noKeyboard;
    // A keyboard that left while its reports waited takes no more time.
    queue_.report([this, report] {
        if (!link_.open()) return false;
        link_.write(std::span<const std::uint8_t, 64>(reinterpret_cast<const std::uint8_t*>(&report), 64));
        return true;
    });
    return SendResult::sent;
}

void HidService::progress(int phase, int percent) {
    queue_.step([this, phase, percent] { peers_.post(names::kTitleProgress, msg::kProgress, phase, percent); });
}

void HidService::download() {
    const auto previous = std::make_unique<ConfigRecord>(*record_);
    loadRecord();
    const DownloadPlan plan = planDownload(*previous, *record_, fullDownload_);
    fullDownload_ = false;
    DownloadHooks hooks;
    hooks.progress = [this](int phase, int percent) { progress(phase, percent); };
    hooks.beforeEnd = [this] {
        queue_.pause(Duration(1));
        progress(4, 100);
        queue_.step([this] { peers_.post(names::kTitleProgress, msg::kClose, 0, 0); });
    };
    const VirtualKeyCodes codes = keyCodes_();
    driver_.setKeyCodes(codes);
    sendDownload(driver_, *record_, plan, codes, hooks);
}

void HidService::startUpload() {
    watchdog_ = kWatchdogTicks;
    driver_.setKeyCodes(keyCodes_());
    driver_.readRange(kSettingsFirst, kSettingsLast, BlockKind::settings, 0, 0);
    stopWatchdog();
    watchdogTimer_ = scheduler_.after(kWatchdogTick, [this] { watchdogTick(); });
}

void HidService::watchdogTick() {
    watchdogTimer_.reset();
    --watchdog_;
    if (watchdog_ <= 0) {
        peers_.post(names::kTitleConfig, msg::kUpload, msg::kUploadEnded, 0);
        return;
    }
    watchdogTimer_ = scheduler_.after(kWatchdogTick, [this] { watchdogTick(); });
}

void HidService::stopWatchdog() {
    if (watchdogTimer_) scheduler_.cancel(*watchdogTimer_);
    watchdogTimer_.reset();
}

void HidService::readCompleted(BlockKind kind, int profile, int index) {
    if (patternReadPending_ && recordedPattern_ != -1) {
        patternReadPending_ = false;
        LightBlock& light = activeLight(*record_);
        light.effectEnabled = 0;
        light.customIndex = static_cast<std::uint8_t>(recordedPattern_);
        finish(msg::kUploadPatternRecorded, recordedPattern_);
        return;
    }
    if (watchdog_ <= 0) {
        finish(msg::kUploadModeAndProfile, record_->keyboardMode * 65536 + record_->groupId);
        return;
    }
    watchdog_ = kWatchdogTicks;
    switch (kind) {
        case BlockKind::settings:
            driver_.readRange(keyTableAddress(0), keyTableAddress(0) + sizeof(KeyTable) - 1, BlockKind::keyTable, 0, 0);
            break;
        case BlockKind::keyTable:
            if (profile + 1 < kGroupCount) {
                const int next = profile + 1;
                driver_.readRange(keyTableAddress(next), keyTableAddress(next) + sizeof(KeyTable) - 1,
                                  BlockKind::keyTable, static_cast<std::uint8_t>(next), 0);
            } else {
                driver_.readRange(patternImageAddress(0, 0), patternImageAddress(0, 0) + sizeof(PatternImage) - 1,
                                  BlockKind::patternImage, 0, 0);
            }
            progress(1, profile + 11);
            break;
        case BlockKind::patternImage: {
            int p = profile;
            int n = index + 1;
            progress(1, n + 2 * p + 13);
            if (n >= 2) {
                ++p;
                n = 0;
            }
            if (p < kGroupCount) {
                driver_.readRange(patternImageAddress(p, n), patternImageAddress(p, n) + sizeof(PatternImage) - 1,
                                  BlockKind::patternImage, static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(n));
            } else {
                macroScan(0, -1);
            }
            break;
        }
        case BlockKind::macroImage: macroScan(profile, index); break;
    }
}

void HidService::macroScan(int profile, int slot) {
    for (;;) {
        if (++slot > kMacroKeyCount - 1) {
            ++profile;
            slot = 0;
        }
        if (profile >= kGroupCount) {
            finish(msg::kUploadEnded, 0);
            return;
        }
        if (record_->groups[profile].macros[slot].function == kFunctionMacro) {
            const std::uint32_t first = macroImageAddress(profile, slot);
            driver_.readRange(first, first + sizeof(MacroImage) - 1, BlockKind::macroImage,
                              static_cast<std::uint8_t>(profile), static_cast<std::uint8_t>(slot));
            return;
        }
        progress(profile + 2, 25 * profile + 2 * slot);
    }
}

void HidService::finish(std::int64_t wParam, std::int64_t lParam) {
    clamp(*record_);
    writeRecord(*record_, folders_.settingsFile);
    peers_.post(names::kTitleConfig, msg::kUpload, wParam, lParam);
    if (wParam == msg::kUploadPatternRecorded) {
        recordedPattern_ = 0;
    } else {
        watchdog_ = 0;
        stopWatchdog();
    }
}

void HidService::keyboardEvent(std::uint8_t code) {
    const bool configPresent = peers_.present(names::kTitleConfig);
    const EventOutcome outcome = applyKeyboardEvent(*record_, code, recordedPattern_);
    writeRecord(*record_, folders_.settingsFile,
                outcome.groupLightChanged ? RecordKeys::all : RecordKeys::settings);
    if (configPresent && outcome.message)
        peers_.post(names::kTitleConfig, outcome.message->message, outcome.message->wParam, outcome.message->lParam);
    if (record_->osdEnabled != 0) osd_.show(picturePath(outcome.picture));
    if (outcome.startPatternRead) {
        patternReadPending_ = true;
        driver_.setKeyCodes(keyCodes_());
        if (record_->keyboardMode != 0) {
            const int p = record_->groupId;
            const std::uint32_t first = patternImageAddress(p, recordedPattern_);
            driver_.readRange(first, first + sizeof(PatternImage) - 1, BlockKind::patternImage,
                              static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(recordedPattern_));
        } else {
            driver_.readRange(kSettingsFirst, kSettingsLast, BlockKind::settings, 0, 0);
        }
    }
}

std::string HidService::picturePath(std::string_view picture) const {
    return (folders_.programFolder / "OSD" / "").string() + std::string(picture);
}

}  // namespace zr::hid
