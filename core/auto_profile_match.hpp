#pragma once

#include "core/auto_profile.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zr {

// What the desktop tells about the application whose window is in front.
struct ActiveApplication {
    std::string executable;    // file name of its executable; empty when unknown
    std::string instanceName;  // first part of the window class (WM_CLASS), or a Wayland app id
    std::string className;     // second part of the window class
    bool operator==(const ActiveApplication&) const = default;
};

// A native Wayland window tells only its app id, which stands for the window
// class; an app id in reverse-domain form ("org.kde.dolphin") also gives its
// last part as the class, so that a rule named after the program's
// executable still finds it.
ActiveApplication applicationOfAppId(std::string_view appId);

// Programs that run other programs (Wine, Proton and the Steam runtime's
// helpers, interpreters): their executable says nothing of the application,
// so its window class names it.
bool isLauncher(std::string_view executable);

// The name under which a rule finds the application: its executable, or for
// a launcher (or an unknown executable) its window class.
std::string applicationName(const ActiveApplication& application);

// The profile the rules give the application; none when it keeps the profile
// in force. A rule matches the executable (unless a launcher runs it) before
// either part of the window class; names compare without regard to case.
std::optional<int> profileFor(const AutoProfileRules& rules, const ActiveApplication& application);

// Asks for a switch only when the application in front changes, so a profile
// the user picks with the keyboard's own key stays while the same application
// stays in front.
class AutoProfileSwitcher {
public:
    // The profile to ask for now, if any.
    std::optional<int> activated(const ActiveApplication& application);
    // New rules apply at once to the application in front; rules that did not
    // change (the settings file was written for another reason) change nothing.
    std::optional<int> rulesChanged(const AutoProfileRules& rules);
    const AutoProfileRules& rules() const { return rules_; }

private:
    std::optional<int> decide();

    AutoProfileRules rules_;
    std::optional<ActiveApplication> front_;
};

}  // namespace zr
