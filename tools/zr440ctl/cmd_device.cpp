#include "core/config_files.hpp"
#include "core/file_update.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tools/zr440ctl/command.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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

// Whether the keyboard stayed connected through a transfer: the device
// service writes "DevicePlug" 0 the moment it leaves, so the settings file is
// looked at with every message and every quiet second.
class PresenceWatch {
public:
    explicit PresenceWatch(std::filesystem::path settings) : settings_(std::move(settings)) {}
    void check() {
        if (readDevicePlug(settings_) != 1) left_ = true;
    }
    bool left() const { return left_; }

private:
    std::filesystem::path settings_;
    bool left_ = false;
};

// Waits on the given titles until `done` says a message ends the wait;
// fails when the device service goes away meanwhile. Titles are read in the
// order given, so progress posted before the final message is shown first.
template <class Done>
int waitForService(std::vector<platform::Endpoint*> endpoints, PresenceWatch& presence, Done&& done) {
    for (;;) {
        std::vector<pollfd> fds;
        for (const platform::Endpoint* endpoint : endpoints) fds.push_back({endpoint->fd(), POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), kServiceCheckMs);
        if (ready == 0 && !platform::titlePresent(names::kTitleHid))
            return fail(kNoService, "the device service stopped before the transfer ended");
        presence.check();
        for (platform::Endpoint* endpoint : endpoints) {
            while (const auto message = endpoint->receive()) {
                if (done(endpoint->title(), *message)) {
                    presence.check();
                    return kOk;
                }
            }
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

// Identifies one version of a file: every write of the settings file replaces it.
std::optional<std::pair<dev_t, ino_t>> fileVersion(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return std::pair(st.st_dev, st.st_ino);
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
    PresenceWatch presence(settings);
    if (const int asked = askService(msg::kDownload); asked != kOk) return asked;
    ProgressView view;
    exitCode = waitForService({&*progressTitle}, presence, [&](const std::string&, const platform::Message& message) {
        if (message.message == msg::kProgress) view.update(message.wParam, message.lParam);
        return message.message == msg::kClose;
    });
    if (exitCode == kOk && presence.left())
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
    PresenceWatch presence(settings);
    const auto before = fileVersion(settings);
    if (const int asked = askService(msg::kUpload); asked != kOk) return asked;
    ProgressView view;
    exitCode = waitForService({&*progressTitle, &*configTitle}, presence,
                              [&](const std::string& title, const platform::Message& message) {
        if (title == names::kTitleProgress && message.message == msg::kProgress) view.update(message.wParam, message.lParam);
        return title == names::kTitleConfig && message.message == msg::kUpload && message.wParam == msg::kUploadEnded;
    });
    if (exitCode != kOk) return exitCode;
    const std::string nothingWritten = args.empty() ? "" : "; \"" + args[0] + "\" was not written";
    if (presence.left())
        return fail(kTransferFailed, "the keyboard left during the read; the settings file is unchanged" + nothingWritten);
    // The service stores what it read before it says the read has ended; a
    // read that timed out stores nothing.
    if (fileVersion(settings) == before)
        return fail(kTransferFailed, "the keyboard did not answer; the read timed out" + nothingWritten);
    if (args.empty()) return kOk;
    const auto record = std::make_unique<ConfigRecord>();
    if (!readSettings(*record, exitCode)) return exitCode;
    if (const FileResult written = exportConfiguration(*record, args[0]); !written)
        return fail(kWriteFailed, cannot("write", args[0], written));
    return kOk;
}

}  // namespace zr::ctl
