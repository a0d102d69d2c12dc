#pragma once

namespace zr::hid {

// A progress report to the progress window: phase 1..4 and percent done.
struct Progress {
    int phase;
    int percent;
    bool operator==(const Progress&) const = default;
};

// The one scale of progress for both directions. Each profile takes 25 points
// and each of its twelve macro keys 2; a download starts its macro keys 10
// points further on, after the settings block.
namespace progress {

constexpr int slotPoints(int profile, int slot) { return 25 * profile + 2 * slot; }

// Download: the settings block, every macro key of every profile, the end of
// each profile, the direct commands, the end.
inline constexpr Progress kSettingsSent{1, 10};
constexpr Progress downloadSlot(int profile, int slot) { return {profile + 1, 10 + slotPoints(profile, slot)}; }
constexpr Progress profileSent(int profile) { return {profile + 1, 10 + slotPoints(profile + 1, 0)}; }
inline constexpr Progress kCommandsSent{4, 95};
inline constexpr Progress kDownloadDone{4, 100};

// Upload: each key table, each pattern image (n = 1, 2 counts the patterns of
// a profile), and every macro key passed over in the scan for macros.
constexpr Progress keyTableRead(int profile) { return {1, profile + 11}; }
constexpr Progress patternRead(int profile, int n) { return {1, n + 2 * profile + 13}; }
constexpr Progress slotScanned(int profile, int slot) { return {profile + 2, slotPoints(profile, slot)}; }

static_assert(profileSent(2) == Progress{3, 85});
static_assert(slotScanned(2, 11) == Progress{4, 72});

}  // namespace progress
}  // namespace zr::hid
