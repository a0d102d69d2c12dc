#pragma once

#include "config/skin/skin_documents.hpp"

#include <QWidget>

#include <memory>

namespace zr::preview {

// The loading and progress boxes are previewed as the program shows them:
// the message box with its not-connected warning, the same box while a
// download runs at 40 percent, the confirmation box, and the bare progress
// picture. Null for any other section.
std::unique_ptr<QWidget> MakeDialogPreview(const skin::SkinDocuments& documents, const QString& section);

}  // namespace zr::preview
