#pragma once

#include "config/pawl_library.hpp"
#include "config/skin/skin_documents.hpp"

#include <QString>

namespace zr::config {

// What a dialog waiting for keys tells the user about where they come from,
// once the hook is installed: a text of section "KEY_CAPTURE" when keys
// arrive only while the program's window has the focus, because nothing else
// works here or because the source that ZR440_PAWL_SOURCE names cannot work.
// Empty when keys of every window arrive, when the user chose the focus
// alone, and when the library cannot tell.
QString CaptureNote(const skin::SkinDocuments& documents, const PawlLibrary& hook);

}  // namespace zr::config
