/*
 * Works out the upload one read at a time from the read just finished, so no full plan is ever
 * stored. Settings, key tables and pattern images follow by fixed counts. scanMacros then searches
 * the record for the next slot whose function is kFunctionMacro, using the record that the
 * key-table reads have already filled.
 */
#include "hid/upload.hpp"

namespace zr::hid {
namespace {

// The macro scan goes on after slot `slot` of `profile` (-1: from the first).
UploadStep scanMacros(const ConfigRecord& record, int profile, int slot) {
    UploadStep step;
    for (;;) {
        // Going past the last slot moves to slot 0 of the next profile. Starting from -1 gives
        // slot 0 of the given profile.
        if (++slot > kMacroKeyCount - 1) {
            ++profile;
            slot = 0;
        }
        if (profile >= kGroupCount) return step;
        if (record.groups[profile].macros[slot].function == kFunctionMacro) {
            step.next = BlockRead{BlockKind::macroImage, profile, slot};
            return step;
        }
        step.before.push_back(progress::slotScanned(profile, slot));
    }
}

}  // namespace

UploadStep nextUploadStep(const ConfigRecord& record, const BlockRead& done) {
    switch (done.kind) {
        case BlockKind::settings: return {{}, BlockRead{BlockKind::keyTable, 0, 0}, {}};
        case BlockKind::keyTable: {
            const BlockRead next = done.profile + 1 < kGroupCount ? BlockRead{BlockKind::keyTable, done.profile + 1, 0}
                                                                  : BlockRead{BlockKind::patternImage, 0, 0};
            return {{}, next, progress::keyTableRead(done.profile)};
        }
        case BlockKind::patternImage: {
            const int n = done.index + 1;
            const Progress shown = progress::patternRead(done.profile, n);
            // Each profile has two images. After index 0 comes index 1 of the same profile; after
            // index 1 comes index 0 of the next profile. For example, done {pattern, 1, 1} gives n
            // 2 and next {pattern, 2, 0} if profile 2 exists.
            const int profile = n >= 2 ? done.profile + 1 : done.profile;
            if (profile < kGroupCount) return {{shown}, BlockRead{BlockKind::patternImage, profile, n >= 2 ? 0 : n}, {}};
            UploadStep step = scanMacros(record, 0, -1);
            step.before.insert(step.before.begin(), shown);
            return step;
        }
        case BlockKind::macroImage: return scanMacros(record, done.profile, done.index);
    }
    return {};
}

}  // namespace zr::hid
