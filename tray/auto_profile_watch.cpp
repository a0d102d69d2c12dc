#include "tray/auto_profile_watch.hpp"

#include "platform/wayland/desktop_active_window.hpp"

#include <cstdio>

namespace zr::tray {

AutoProfileWatch::AutoProfileWatch(std::filesystem::path settingsFile, SwitchRequest requestSwitch)
    : settingsFile_(std::move(settingsFile)), requestSwitch_(std::move(requestSwitch)) {
    // The file is replaced by a rename on every write, so its folder is
    // watched: a watch on the file itself would end with its first rewrite.
    folderWatch_.addPath(QString::fromStdString(settingsFile_.parent_path().string()));
    QObject::connect(&folderWatch_, &QFileSystemWatcher::directoryChanged, this, [this] { reloadRules(); });
    reloadRules();
}

void AutoProfileWatch::setEnabled(bool enabled) {
    const FileResult written =
        updateAutoProfileRules(settingsFile_, [&](AutoProfileRules& stored) { stored.enabled = enabled; });
    if (!written)
        std::fprintf(stderr, "lantern: cannot write the settings file \"%s\": %s\n", settingsFile_.c_str(),
                     written.reason().c_str());
    reloadRules();
}

void AutoProfileWatch::reloadRules() {
    const AutoProfileRules rules = readAutoProfileRules(settingsFile_);
    if (rules == switcher_.rules()) return;
    follow(rules.enabled);
    request(switcher_.rulesChanged(rules));
    if (rulesChanged_) rulesChanged_();
}

void AutoProfileWatch::follow(bool on) {
    if (on == following()) return;
    displayNotifier_.reset();
    display_.reset();
    if (!on) return;
    display_ = platform::connectActiveWindow();
    if (!display_) {
        std::fprintf(stderr, "lantern: no display to follow the active window on\n");
        return;
    }
    displayNotifier_ = std::make_unique<QSocketNotifier>(display_->fd(), QSocketNotifier::Read);
    QObject::connect(displayNotifier_.get(), &QSocketNotifier::activated, this, [this] { takeDisplayEvents(); });
    activeWindowChanged();
    takeDisplayEvents();
}

// The questions about the new window may bring in further events, which the
// socket no longer announces: they are taken until none is left.
void AutoProfileWatch::takeDisplayEvents() {
    while (display_ && display_->takeEvents()) activeWindowChanged();
    if (display_ && display_->broken()) {
        displayNotifier_.reset();
        display_.reset();
    }
}

void AutoProfileWatch::activeWindowChanged() { request(switcher_.activated(display_->current())); }

void AutoProfileWatch::request(std::optional<int> profile) {
    if (profile && requestSwitch_) requestSwitch_(*profile);
}

}  // namespace zr::tray
