#pragma once

#include "config/skin/bitmap_btn.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"

namespace zr::skin {

// Creates one skinned button of `parent` from the button entry of (section,
// key): placed at the entry's rectangle, its pictures cut from the image set
// there, toggle and tooltip from the entry; with `caption`, the string-table
// text of (section, key) as its text, `margin` pixels from the left. The
// alignment is 0 left, 1 centred, other values right; a text height of -1
// keeps the button's own.
void CreateSkinButton(CBitmapBtn& button, const SkinDocuments& documents, QStringView section, QStringView key,
                      const ImageSet& images, QWidget* parent, bool caption = false, int alignment = 1,
                      int margin = 0, int textHeight = -1);

}  // namespace zr::skin
