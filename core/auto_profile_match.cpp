/*
 * Decides which profile the application in front should get. A desktop report becomes an
 * ActiveApplication (a Wayland app id goes through applicationOfAppId). profileFor looks its names
 * up in the rules: the executable first unless it is a listed launcher, then the instance name,
 * then the class name. AutoProfileSwitcher keeps the last rules and the last front application,
 * and answers only when one of them changes.
 */
#include "core/auto_profile_match.hpp"

#include <algorithm>
#include <array>

namespace zr {
namespace {

// Compared exactly and with case; other launcher names are caught only by the prefixes in
// isLauncher.
constexpr std::array<std::string_view, 18> kLaunchers = {
    "wine",     "wine64",    "wine-preloader", "wine64-preloader", "wineserver", "proton",
    "reaper",   "pressure-vessel-wrap", "pv-bwrap", "srt-bwrap", "bwrap", "steam-runtime-launcher-service",
    "python",   "python3",   "java",           "mono",             "dotnet",     "box64"};

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "org.kde.dolphin", "com.valvesoftware.Steam": a lower-case top-level domain
// and at least two more parts, none empty, no spaces. Wine's classes
// ("game.exe", "my.game.exe") and X classes with version numbers
// ("Game 1.2.3") are not.
bool isReverseDomainName(std::string_view name) {
    // Fewer than two dots cannot give three parts; this count also ensures that the rfind below
    // finds a dot.
    if (name.find(' ') != std::string_view::npos || std::count(name.begin(), name.end(), '.') < 2) return false;
    const std::string_view last = name.substr(name.rfind('.') + 1);
    // A last part of "exe" in any letter case, as in "my.game.exe", marks a Wine class and not a
    // domain.
    if (last.size() == 3 && (last[0] | 0x20) == 'e' && (last[1] | 0x20) == 'x' && (last[2] | 0x20) == 'e') return false;
    // An empty middle or last part ("org..x", "org.kde.") rules the name out; an empty first part
    // fails the domain check below.
    if (name.find("..") != std::string_view::npos || name.back() == '.') return false;
    const std::string_view domain = name.substr(0, name.find('.'));
    return !domain.empty() && std::all_of(domain.begin(), domain.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

ActiveApplication applicationOfAppId(std::string_view appId) {
    ActiveApplication application;
    application.instanceName = std::string(appId);
    // For "org.kde.dolphin" the instance name keeps the whole id and the class becomes "dolphin";
    // any other id leaves the class empty.
    if (isReverseDomainName(appId)) application.className = std::string(appId.substr(appId.rfind('.') + 1));
    return application;
}

bool isLauncher(std::string_view executable) {
    if (std::find(kLaunchers.begin(), kLaunchers.end(), executable) != kLaunchers.end()) return true;
    // Versioned interpreters: python3.11, java-17 and the like.
    return startsWith(executable, "python3.") || startsWith(executable, "wine-") || startsWith(executable, "wine64-");
}

std::string applicationName(const ActiveApplication& application) {
    if (!application.executable.empty() && !isLauncher(application.executable)) return application.executable;
    return application.instanceName.empty() ? application.className : application.instanceName;
}

std::optional<int> profileFor(const AutoProfileRules& rules, const ActiveApplication& application) {
    const AutoProfileRule* rule = nullptr;
    if (!application.executable.empty() && !isLauncher(application.executable))
        rule = rules.find(application.executable);
    if (!rule && !application.instanceName.empty()) rule = rules.find(application.instanceName);
    if (!rule && !application.className.empty()) rule = rules.find(application.className);
    if (rule) return rule->profile;
    return rules.otherApplications;
}

std::optional<int> AutoProfileSwitcher::activated(const ActiveApplication& application) {
    // A report with all three names unchanged asks for nothing, even if the profile was switched
    // on the keyboard meanwhile.
    if (front_ && *front_ == application) return std::nullopt;
    // The application is recorded even while the rules are disabled, so rules enabled later
    // through rulesChanged apply to it at once.
    front_ = application;
    return decide();
}

std::optional<int> AutoProfileSwitcher::rulesChanged(const AutoProfileRules& rules) {
    if (rules == rules_) return std::nullopt;
    rules_ = rules;
    return decide();
}

std::optional<int> AutoProfileSwitcher::decide() {
    // Rules that arrive before any application is reported are stored, but they give no answer
    // until the first activation.
    if (!rules_.enabled || !front_) return std::nullopt;
    return profileFor(rules_, *front_);
}

}  // namespace zr
