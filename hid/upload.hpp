#pragma once

#include "core/config_record.hpp"
#include "hid/memory_map.hpp"
#include "hid/progress_scale.hpp"

#include <optional>
#include <vector>

namespace zr::hid {

// One block of the keyboard's memory, named as a read tags it.
struct BlockRead {
    BlockKind kind;
    int profile;
    int index;
    bool operator==(const BlockRead&) const = default;
};

// An upload reads the settings block, the three key tables, the six pattern
// images (profile by profile, CM1 before CM2), then the macro image of every
// slot whose function is "MACRO", profile by profile; which slots those are
// the key tables just read decide.
inline constexpr BlockRead kSettingsRead{BlockKind::settings, 0, 0};

// What follows the read of `done`: progress, the next read, more progress.
// No next read means the upload is complete.
struct UploadStep {
    std::vector<Progress> before;
    std::optional<BlockRead> next;
    std::optional<Progress> after;
};

UploadStep nextUploadStep(const ConfigRecord& record, const BlockRead& done);

}  // namespace zr::hid
