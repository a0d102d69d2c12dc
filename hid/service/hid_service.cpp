#include "hid/service/hid_service.hpp"

#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "hid/macro_image.hpp"
#include "hid/download.hpp"
#include "hid/event_codes.hpp"
#include "hid/service/keyboard_events.hpp"
#include "hid/upload.hpp"

#include <cstdio>
#include <utility>

namespace zr::hid {

HidService::HidService(DeviceLibrary& library, Peers& peers, Scheduler& scheduler, ServiceFolders folders,
                       std::function<VirtualKeyCodes()> keyCodes, Diagnostics& diagnostics)
    : peers_(peers),
      scheduler_(scheduler),
      folders_(std::move(folders)),
      keyCodes_(std::move(keyCodes)),
      diagnostics_(diagnostics),
      record_(std::make_unique<ConfigRecord>()),
      queue_(scheduler, kReportGap),
      link_(library, scheduler, *this, diagnostics),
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

// Requests and notices take their turn after what the queue still holds, as
// messages wait for the handler before them: a download asked for during
// another one starts from the state its end and any arrival left.
// 1276, the end of a block read, is not taken here: the report layer hands
// it to the loop directly (Scheduler::defer), never through the title, so no
// other program can end a read that is still under way.
void HidService::handleMessage(std::uint32_t message, std::int64_t wParam, std::int64_t lParam) {
    switch (message) {
        case msg::kDownload: queue_.step([this] { download(); }); break;
        case msg::kUpload: queue_.step([this] { startUpload(); }); break;
        case msg::kDevicePresence: presenceChanged(lParam != 0); break;
        case msg::kKeyboardEvent: keyboardEvent(static_cast<std::uint8_t>(wParam)); break;
        case msg::kSwitchProfile: requestProfile(lParam); break;
        default: break;
    }
}

void HidService::presenceChanged(bool present) {
    ++presenceChanges_;
    // Handled in turn, like any message: a removal during a download comes
    // after the download's end, its last progress and the closing of the
    // progress window.
    queue_.step([this, present] { applyPresence(present); });
}

void HidService::applyPresence(bool present) {
    watchdog_ = 0;
    patternReadPending_ = false;
    // From the arrival until its read of the profile and mode has ended, a
    // switch waits: the keyboard is not settled and would drop the report.
    arrivalReadPending_ = present;
    recordedPattern_ = -1;
    // A switch asked of a keyboard that left is moot; one that arrives brings its own profile.
    requestedProfile_.reset();
    store(present ? "keyboard arrived" : "keyboard gone",
          [&] { return writeDevicePlug(folders_.settingsFile, present ? 1 : 0); });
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
    read(kSettingsRead);
}

void HidService::input(std::uint32_t identifier, std::span<const std::uint8_t> report) {
    driver_.handleInput(report, identifier);
}

void HidService::keyEvent(std::uint8_t code) { keyboardEvent(code); }

void HidService::post(std::uint32_t message, std::int64_t wParam, std::int64_t lParam) {
    // A finished read is handled as a message after the input that completed
    // it, so the next read it starts is not mixed with the one just ending.
    if (message != msg::kReadDone) return;
    scheduler_.defer([this, wParam, lParam] {
        readCompleted(static_cast<BlockKind>(wParam), static_cast<int>(lParam & 0xFF), static_cast<int>(lParam >> 16));
    });
}

void HidService::debugLine(std::string_view line) { diagnostics_.debug(line); }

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

void HidService::progress(Progress shown) {
    queue_.step([this, shown] { peers_.post(names::kTitleProgress, msg::kProgress, shown.phase, shown.percent); });
}

void HidService::read(const BlockRead& block) {
    driver_.setKeyCodes(keyCodes_());
    driver_.readBlock(block.kind, static_cast<std::uint8_t>(block.profile), static_cast<std::uint8_t>(block.index));
}

void HidService::download() {
    const auto previous = std::make_unique<ConfigRecord>(*record_);
    loadRecord();
    const DownloadPlan plan = planDownload(*previous, *record_, fullDownload_);
    fullDownload_ = false;
    const bool presentAtStart = !link_.interfaces().empty();
    const std::uint64_t changesAtStart = presenceChanges_;
    DownloadHooks hooks;
    hooks.progress = [this](Progress shown) { progress(shown); };
    hooks.beforeEnd = [this, presentAtStart, changesAtStart] {
        queue_.pause(Duration(1));
        progress(progress::kDownloadDone);
        queue_.step([this, presentAtStart, changesAtStart] {
            const bool whole = presentAtStart && presenceChanges_ == changesAtStart;
            peers_.post(names::kTitleProgress, msg::kClose, 0, whole ? msg::kTransferWhole : msg::kTransferInterrupted);
        });
    };
    const VirtualKeyCodes codes = keyCodes_();
    driver_.setKeyCodes(codes);
    sendDownload(driver_, *record_, plan, codes, hooks);
}

void HidService::startUpload() {
    watchdog_ = kWatchdogTicks;
    presenceChangesAtUpload_ = presenceChanges_;
    read(kSettingsRead);
    stopWatchdog();
    watchdogTimer_ = scheduler_.after(kWatchdogTick, [this] { watchdogTick(); });
}

void HidService::watchdogTick() {
    watchdogTimer_.reset();
    --watchdog_;
    if (watchdog_ <= 0) {
        // Given up: what the file holds is not what the keyboard holds, even
        // when a keyboard event has rewritten the file meanwhile.
        postToConfig(msg::kUpload, msg::kUploadEnded,
                     presenceChanges_ == presenceChangesAtUpload_ ? msg::kTransferUnanswered
                                                                  : msg::kTransferInterrupted);
        if (requestedProfile_) queue_.step([this] { switchProfileWhenFree(); });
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
        arrivalReadPending_ = false;
        finish(msg::kUploadModeAndProfile, record_->keyboardMode * 65536 + record_->groupId);
        return;
    }
    watchdog_ = kWatchdogTicks;
    const UploadStep step = nextUploadStep(*record_, BlockRead{kind, profile, index});
    for (const Progress& shown : step.before) progress(shown);
    if (step.next) read(*step.next);
    else finish(msg::kUploadEnded, msg::kTransferWhole);
    if (step.after) progress(*step.after);
}

void HidService::finish(std::int64_t wParam, std::int64_t lParam) {
    clamp(*record_);
    store("read from the keyboard", [&] { return writeRecord(*record_, folders_.settingsFile); });
    if (wParam == msg::kUploadModeAndProfile) {
        // The message may wait in the queue while the keyboard's own profile
        // or mode key is handled and reported; it then tells the mode and
        // profile as they are when it leaves, so it never undoes that event.
        queue_.step([this] {
            peers_.post(names::kTitleConfig, msg::kUpload, msg::kUploadModeAndProfile,
                        record_->keyboardMode * 65536 + record_->groupId);
        });
    } else {
        postToConfig(msg::kUpload, wParam, lParam);
    }
    if (wParam == msg::kUploadPatternRecorded) {
        recordedPattern_ = 0;
    } else {
        watchdog_ = 0;
        stopWatchdog();
    }
    if (requestedProfile_) queue_.step([this] { switchProfileWhenFree(); });
}

// A download waits in the queue before this step; a read is waited for
// until its end (finish, or the watchdog giving up).
void HidService::requestProfile(std::int64_t profile) {
    if (profile < 0 || profile >= kGroupCount) return;
    requestedProfile_ = static_cast<int>(profile);
    queue_.step([this] { switchProfileWhenFree(); });
}

void HidService::switchProfileWhenFree() {
    if (!requestedProfile_ || readRunning()) return;
    const int profile = *std::exchange(requestedProfile_, std::nullopt);
    // Already in force: nothing to tell the keyboard, Config or the user.
    if (record_->groupId == profile) return;
    // Without a keyboard nothing switched, so nothing else changes either.
    if (driver_.setProfile(static_cast<std::uint8_t>(profile)) == SendResult::noKeyboard) return;
    keyboardEvent(static_cast<std::uint8_t>(event::kProfile + profile));
}

bool HidService::readRunning() const {
    return watchdog_ > 0 || patternReadPending_ || arrivalReadPending_;
}

void HidService::keyboardEvent(std::uint8_t code) {
    const bool configPresent = peers_.present(names::kTitleConfig);
    const EventOutcome outcome = applyKeyboardEvent(*record_, code, recordedPattern_);
    // The file may hold more than our record: an import not yet applied, a
    // hand edit, an Apply whose download has not begun. The event changes
    // what the file holds now rather than putting our older record back.
    store("keyboard event", [&] {
        return updateRecord(folders_.settingsFile, [&](ConfigRecord& stored) {
            int storedPattern = recordedPattern_;
            const bool storedGroupLight = applyKeyboardEvent(stored, code, storedPattern).groupLightChanged;
            return outcome.groupLightChanged || storedGroupLight ? RecordKeys::all : RecordKeys::settings;
        });
    });
    if (configPresent && outcome.message)
        peers_.post(names::kTitleConfig, outcome.message->message, outcome.message->wParam, outcome.message->lParam);
    if (record_->osdEnabled != 0) osd_.show(picturePath(outcome.picture));
    if (outcome.startPatternRead) {
        patternReadPending_ = true;
        // In normal mode the patterns are those of the settings block.
        read(record_->keyboardMode != 0 ? BlockRead{BlockKind::patternImage, record_->groupId, recordedPattern_}
                                        : kSettingsRead);
    }
}

void HidService::store(std::string_view occasion, const std::function<FileResult()>& write) {
    const FileResult written = write();
    if (written) {
        writeFailing_ = false;
        return;
    }
    // Once until a write succeeds again: a file that stays unwritable does
    // not fill the journal with a line per keystroke.
    if (writeFailing_) return;
    writeFailing_ = true;
    diagnostics_.error("Hid: cannot write the settings file \"" + folders_.settingsFile.string() + "\" (" +
                       std::string(occasion) + "): " + written.reason() + "\n");
}

void HidService::postToConfig(std::uint32_t message, std::int64_t wParam, std::int64_t lParam) {
    // The end of a transfer leaves after the progress that is still waiting.
    queue_.step([this, message, wParam, lParam] { peers_.post(names::kTitleConfig, message, wParam, lParam); });
}

std::string HidService::picturePath(std::string_view picture) const {
    return (folders_.programFolder / "OSD" / "").string() + std::string(picture);
}

}  // namespace zr::hid
