#pragma once

#include "core/config_record.hpp"
#include "core/file_update.hpp"
#include "hid/service/device_link.hpp"
#include "hid/service/diagnostics.hpp"
#include "hid/service/osd_display.hpp"
#include "hid/service/paced_queue.hpp"
#include "hid/service/peers.hpp"
#include "hid/upload.hpp"
#include "hid/usb_driver.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace zr::hid {

struct ServiceFolders {
    std::filesystem::path settingsFile;
    std::filesystem::path programFolder;  // ends in a separator
};

// The device service's window: keeps the record, runs downloads and uploads
// on request, follows the keyboard's arrival and removal and its own events.
// Everything runs on the service's loop; reports leave through one paced
// queue, so the loop stays free while a download is under way.
class HidService final : private LinkEvents, private DriverEvents, private ReportSink {
public:
    static constexpr Duration kReportGap{10};
    static constexpr Duration kWatchdogTick{1000};
    static constexpr int kWatchdogTicks = 100;

    HidService(DeviceLibrary& library, Peers& peers, Scheduler& scheduler, ServiceFolders folders,
               std::function<VirtualKeyCodes()> keyCodes, Diagnostics& diagnostics);

    // Start-up: the keyboard counts as absent until the library says otherwise.
    void start();
    // A message posted to "ZR440_Hid".
    void handleMessage(std::uint32_t message, std::int64_t wParam, std::int64_t lParam);
    void keyboardEvent(std::uint8_t code);

    const ConfigRecord& record() const { return *record_; }
    bool busy() const { return !queue_.idle(); }

private:
    // LinkEvents
    void presenceChanged(bool present) override;
    void arrivalSettled() override;
    void input(std::uint32_t identifier, std::span<const std::uint8_t> report) override;
    // DriverEvents
    void keyEvent(std::uint8_t code) override;
    void post(std::uint32_t message, std::int64_t wParam, std::int64_t lParam) override;
    void debugLine(std::string_view line) override;
    // ReportSink
    SendResult send(const KeyboardReport& report) override;

    void applyPresence(bool present);
    void loadRecord();
    void download();
    void startUpload();
    void watchdogTick();
    void readCompleted(BlockKind kind, int profile, int index);
    void read(const BlockRead& block);
    void finish(std::int64_t wParam, std::int64_t lParam);
    void requestProfile(std::int64_t profile);
    void switchProfileWhenFree();
    bool readRunning() const;
    void stopWatchdog();
    void progress(Progress shown);
    void postToConfig(std::uint32_t message, std::int64_t wParam, std::int64_t lParam);
    // Runs one write of the settings file and reports its failure.
    void store(std::string_view occasion, const std::function<FileResult()>& write);
    std::string picturePath(std::string_view picture) const;

    Peers& peers_;
    Scheduler& scheduler_;
    ServiceFolders folders_;
    std::function<VirtualKeyCodes()> keyCodes_;
    Diagnostics& diagnostics_;
    std::unique_ptr<ConfigRecord> record_;
    PacedQueue queue_;
    DeviceLink link_;
    UsbDriver driver_;
    OsdDisplay osd_;

    bool fullDownload_ = false;
    int watchdog_ = 0;
    int recordedPattern_ = -1;
    bool patternReadPending_ = false;
    bool arrivalReadPending_ = false;  // the profile and mode read after an arrival
    bool writeFailing_ = false;
    // Every arrival and removal the link has seen, counted the moment it sees
    // them: a transfer compares the count at its end with that at its start,
    // so a keyboard that left and came back between two looks is not missed.
    std::uint64_t presenceChanges_ = 0;
    std::uint64_t presenceChangesAtUpload_ = 0;
    std::optional<int> requestedProfile_;  // asked for while a read ran; the latest wins
    std::optional<Scheduler::TimerId> watchdogTimer_;
};

}  // namespace zr::hid
