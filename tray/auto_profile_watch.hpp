#pragma once

#include "core/auto_profile_match.hpp"
#include "platform/active_window.hpp"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace zr::tray {

// Follows the application in front and asks the device service for the
// profile its rule gives. Woken only by the desktop announcing another active
// window and by changes to the settings file's folder; while the rules are
// off it holds no connection to the desktop at all.
class AutoProfileWatch final : public QObject {
public:
    using SwitchRequest = std::function<void(int profile)>;

    AutoProfileWatch(std::filesystem::path settingsFile, SwitchRequest requestSwitch);

    const AutoProfileRules& rules() const { return switcher_.rules(); }
    // Turns the rules on or off in the settings file; the watch follows.
    void setEnabled(bool enabled);
    // Runs after every change of the rules, also those made by others.
    void onRulesChanged(std::function<void()> changed) { rulesChanged_ = std::move(changed); }
    bool following() const { return display_ != nullptr; }

private:
    void reloadRules();
    void follow(bool on);
    void takeDisplayEvents();
    void activeWindowChanged();
    void request(std::optional<int> profile);

    std::filesystem::path settingsFile_;
    SwitchRequest requestSwitch_;
    std::function<void()> rulesChanged_;
    QFileSystemWatcher folderWatch_;
    AutoProfileSwitcher switcher_;
    std::unique_ptr<platform::ActiveWindow> display_;
    std::unique_ptr<QSocketNotifier> displayNotifier_;
};

}  // namespace zr::tray
