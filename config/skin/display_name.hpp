#pragma once

#include "config/skin/skin_documents.hpp"
#include "core/display_names.hpp"

#include <QString>

namespace zr::skin {

// The text of a display code (a function code, or family * 4096 + index)
// from the skin's string table; "" for codes outside the catalogue. The
// drop-down menus show it for their items, whose ids are these codes.
QString DisplayName(const SkinDocuments& documents, int code);

// The skin's string table for the core's text functions.
StringLookup StringsLookup(const SkinDocuments& documents);

}  // namespace zr::skin
