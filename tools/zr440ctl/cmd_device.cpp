#include "core/config_files.hpp"
#include "core/file_update.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tools/zr440ctl/command.hpp"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace zr::ctl {
namespace {

constexpr int kServiceCheckMs = 1000;

// Shows the progress messages of a download or upload: a bar on a terminal,
// one line per message otherwise.
class ProgressView {
public:
    ProgressView() : terminal_(::isatty(STDOUT_FILENO) != 0) {}
    ~ProgressView() {
        if (terminal_ && drawn_) std::cout << std::endl;
    }
    void update(std::int64_t phase, std::int64_t percent) {
        if (percent >= 0) percent_ = percent > 100 ? 100 : percent;
        if (!terminal_) {
            std::cout << "progress " << phase << ' ' << percent_ << std::endl;
            return;
        }
        constexpr int kWidth = 40;
        const int filled = static_cast<int>(percent_ * kWidth / 100);
        std::cout << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] " << percent_
                  << "%  phase " << phase << std::flush;
        drawn_ = true;
    }

private:
    bool terminal_;
    bool drawn_ = false;
    std::int64_t percent_ = 0;
};

// A message that reached one of the titles a transfer holds; true when it
// ends the transfer.
using TransferMessage = std::function<bool(const std::string& title, const platform::Message& message)>;

// Reads every message that waits on the titles, in the order given; true
// when one of them ended the transfer.
bool readWaiting(const std::vector<platform::Endpoint*>& endpoints, const TransferMessage& handle) {
    bool ended = false;
    for (platform::Endpoint* endpoint : endpoints) {
        while (const auto message = endpoint->receive()) ended = handle(endpoint->title(), *message) || ended;
    }
    return ended;
}

// Waits on the given titles until a message ends the transfer; fails when
// the device service goes away meanwhile. The service posts in one order
// across all titles, so when the end has come, whatever it posted before the
// end waits in the titles' queues: all of them are read once more before the
// wait ends, and no progress is left unshown.
int waitForService(const std::vector<platform::Endpoint*>& endpoints, const TransferMessage& handle) {
    for (;;) {
        std::vector<pollfd> fds;
        for (const platform::Endpoint* endpoint : endpoints) fds.push_back({endpoint->fd(), POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), kServiceCheckMs);
        if (ready == 0 && !platform::titlePresent(names::kTitleHid))
            return fail(kNoService, "the device service stopped before the transfer ended");
        if (readWaiting(endpoints, handle)) {
            readWaiting(endpoints, [&](const std::string& title, const platform::Message& message) {
                handle(title, message);
                return false;
            });
            return kOk;
        }
    }
}

// A transfer needs the device service and the keyboard; says which is missing.
int checkTransferPossible(const std::filesystem::path& settings, std::string_view whenMissing) {
    if (!platform::titlePresent(names::kTitleHid))
        return fail(kNoService, "the device service is not running" + std::string(whenMissing));
    if (readDevicePlug(settings) != 1)
        return fail(kNoKeyboard, "the keyboard is not connected" + std::string(whenMissing));
    return kOk;
}

int askService(std::uint32_t request) {
    switch (platform::tryPost(names::kTitleHid, platform::Message{request, 0, 0, 0, {}})) {
        case platform::PostResult::delivered: return kOk;
        case platform::PostResult::noReceiver: return fail(kNoService, "the device service is not running");
        case platform::PostResult::queueFull:
            return fail(kNoService, "the device service's message queue is full; it does not take the request");
    }
    return kFailed;
}

}  // namespace

int runApply(Args args) {
    if (args.size() > 1) return usage(findCommand("apply"));
    const auto settings = platform::settingsFile();
    if (args.size() == 1) {
        if (const int imported = importIntoSettings(args[0]); imported != kOk) return imported;
    }
    int exitCode = checkTransferPossible(settings, "; the settings file keeps the configuration");
    if (exitCode != kOk) return exitCode;
    auto progressTitle = holdTitle(names::kTitleProgress, exitCode, "another transfer is running");
    if (!progressTitle) return exitCode;
    if (const int asked = askService(msg::kDownload); asked != kOk) return asked;
    ProgressView view;
    std::int64_t outcome = msg::kTransferWhole;
    exitCode = waitForService({&*progressTitle}, [&](const std::string&, const platform::Message& message) {
        if (message.message == msg::kProgress) view.update(message.wParam, message.lParam);
        if (message.message != msg::kClose) return false;
        outcome = message.lParam;
        return true;
    });
    if (exitCode == kOk && outcome != msg::kTransferWhole)
        return fail(kTransferFailed,
                    "the keyboard left during the download; it holds a partial configuration; apply again when it is back");
    return exitCode;
}

int runLoad(Args args) {
    if (args.size() > 1) return usage(findCommand("load"));
    const auto settings = platform::settingsFile();
    int exitCode = checkTransferPossible(settings, "");
    if (exitCode != kOk) return exitCode;
    auto configTitle = holdTitle(names::kTitleConfig, exitCode, "close the configuration program first");
    if (!configTitle) return exitCode;
    auto progressTitle = holdTitle(names::kTitleProgress, exitCode, "another transfer is running");
    if (!progressTitle) return exitCode;
    if (const int asked = askService(msg::kUpload); asked != kOk) return asked;
    ProgressView view;
    std::int64_t outcome = msg::kTransferWhole;
    exitCode = waitForService({&*progressTitle, &*configTitle}, [&](const std::string& title, const platform::Message& message) {
        if (title == names::kTitleProgress && message.message == msg::kProgress) view.update(message.wParam, message.lParam);
        if (title != names::kTitleConfig || message.message != msg::kUpload || message.wParam != msg::kUploadEnded)
            return false;
        outcome = message.lParam;
        return true;
    });
    if (exitCode != kOk) return exitCode;
    // The service stores what it read before it says the read has ended, and
    // says whether it read everything; the settings file itself cannot tell,
    // since a keyboard event may rewrite it while a read stalls.
    const std::string nothingWritten = args.empty() ? "" : "; \"" + args[0] + "\" was not written";
    if (outcome == msg::kTransferInterrupted)
        return fail(kTransferFailed, "the keyboard left during the read; the settings file is unchanged" + nothingWritten);
    if (outcome != msg::kTransferWhole)
        return fail(kTransferFailed, "the keyboard did not answer; the read timed out" + nothingWritten);
    if (args.empty()) return kOk;
    const auto record = std::make_unique<ConfigRecord>();
    if (!readSettings(*record, exitCode)) return exitCode;
    if (const FileResult written = exportConfiguration(*record, args[0]); !written)
        return fail(kWriteFailed, cannot("write", args[0], written));
    return kOk;
}

}  // namespace zr::ctl
