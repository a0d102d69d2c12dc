#pragma once

#include "core/file_update.hpp"
#include "core/profile_document.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// Profiles that follow the application in front: which application takes
// which profile, and what every other application gets. Kept in a section of
// the settings file of its own, which the Windows software never reads; the
// record's keys and configuration files know nothing of it.
inline constexpr std::string_view kSectionAutoProfile = "AutoProfile";
inline constexpr std::size_t kMostAutoProfileRules = 100;

struct AutoProfileRule {
    std::string application;  // an executable's file name or a window class, UTF-8
    int profile = 0;          // 0..2, as `groupId`
    bool operator==(const AutoProfileRule&) const = default;
};

struct AutoProfileRules {
    bool enabled = false;
    std::optional<int> otherApplications;  // 0..2; none: the profile stays as it is
    std::vector<AutoProfileRule> rules;
    bool operator==(const AutoProfileRules&) const = default;

    // The rule of an application, compared without regard to case.
    const AutoProfileRule* find(std::string_view application) const;
    // Adds the rule, or gives an existing rule of the application the profile.
    void set(std::string_view application, int profile);
    bool remove(std::string_view application);
};

// A name a rule can hold: not empty, no control characters, no spaces at
// either end (the file trims them), at most 255 bytes.
bool validApplicationName(std::string_view application);

// Stored as "enabled" (0 or 1), "otherApps" (0 = keep, 1..3 = profile) and
// "rule1", "rule2", ... each "PROFILE,APPLICATION" with the profile 1..3, the
// numbers a user sees. Entries that cannot be read are skipped; the rest stay.
AutoProfileRules readAutoProfileRules(const ProfileDocument& document);
AutoProfileRules readAutoProfileRules(const std::filesystem::path& path);
void writeAutoProfileRules(const AutoProfileRules& rules, ProfileDocument& document);

// Changes the rules the file holds now, under its update lock, and writes
// back only the rules' section.
FileResult updateAutoProfileRules(const std::filesystem::path& path,
                                  const std::function<void(AutoProfileRules&)>& change);

}  // namespace zr
