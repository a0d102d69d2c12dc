/*
 * Picks the note a key-waiting dialog shows from the hook library's capture status.
 */
#include "config/capture_note.hpp"

#include "pawl/pawl.h"

namespace zr::config {

QString CaptureNote(const skin::SkinDocuments& documents, const PawlLibrary& hook) {
    // A library without a capturestatus function gives no note.
    if (hook.capturestatus == nullptr) return {};
    switch (hook.capturestatus()) {
        case pawl::kCaptureFocusOnly: return documents.string(u"KEY_CAPTURE", u"STR_FOCUS_ONLY");
        case pawl::kCaptureForcedFailed: return documents.string(u"KEY_CAPTURE", u"STR_SOURCE_FAILED");
        // Every other status gives an empty note.
        default: return {};
    }
}

}  // namespace zr::config
