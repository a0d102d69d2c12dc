#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>

namespace zr::preview {

// The keys of the first element named `section` in an XML document, in
// document order: the controls of a window in the button document.
QStringList SectionKeys(const std::filesystem::path& document, const QString& section);

}  // namespace zr::preview
