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
#include <iostream>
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

// Waits on the given titles until `done` says a message ends the wait;
// fails when the device service goes away meanwhile. Titles are read in the
// order given, so progress posted before the final message is shown first.
template <class Done>
int waitForService(std::vector<platform::Endpoint*> endpoints, Done&& done) {
    for (;;) {
        std::vector<pollfd> fds;
        for (const platform::Endpoint* endpoint : endpoints) fds.push_back({endpoint->fd(), POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), kServiceCheckMs);
        if (ready == 0 && !platform::titlePresent(names::kTitleHid))
            return fail(kNoService, "the device service stopped before the transfer ended");
        for (platform::Endpoint* endpoint : endpoints) {
            while (const auto message = endpoint->receive()) {
                if (done(endpoint->title(), *message)) return kOk;
            }
        }
    }
}

}  // namespace

int runApply(Args args) {
    if (args.size() > 1) return usage(findCommand("apply"));
    const auto settings = platform::settingsFile();
    if (args.size() == 1) {
        if (!readRegularFile(args[0])) return fail(kNoFile, "cannot read \"" + args[0] + "\"");
        if (!writeRecord(importConfiguration(args[0]), settings))
            return fail(kWriteFailed, "cannot write \"" + settings.string() + "\"");
    }
    int exitCode = kOk;
    auto progressTitle = holdTitle(names::kTitleProgress, exitCode, "another transfer is running");
    if (!progressTitle) return exitCode;
    if (!platform::post(names::kTitleHid, msg::kDownload))
        return fail(kNoService, "the device service is not running; the settings file keeps the configuration");
    ProgressView view;
    return waitForService({&*progressTitle}, [&](const std::string&, const platform::Message& message) {
        if (message.message == msg::kProgress) view.update(message.wParam, message.lParam);
        return message.message == msg::kClose;
    });
}

int runLoad(Args args) {
    if (args.size() > 1) return usage(findCommand("load"));
    int exitCode = kOk;
    auto configTitle = holdTitle(names::kTitleConfig, exitCode, "close the configuration program first");
    if (!configTitle) return exitCode;
    auto progressTitle = holdTitle(names::kTitleProgress, exitCode, "another transfer is running");
    if (!progressTitle) return exitCode;
    if (!platform::post(names::kTitleHid, msg::kUpload)) return fail(kNoService, "the device service is not running");
    ProgressView view;
    exitCode = waitForService({&*progressTitle, &*configTitle}, [&](const std::string& title, const platform::Message& message) {
        if (title == names::kTitleProgress && message.message == msg::kProgress) view.update(message.wParam, message.lParam);
        return title == names::kTitleConfig && message.message == msg::kUpload && message.wParam == msg::kUploadEnded;
    });
    if (exitCode != kOk || args.empty()) return exitCode;
    if (!exportConfiguration(importConfiguration(platform::settingsFile()), args[0]))
        return fail(kWriteFailed, "cannot write \"" + args[0] + "\"");
    return kOk;
}

}  // namespace zr::ctl
