/*
 * Reads an XML document as a stream and collects the names of the direct children of the first
 * second-level element whose name matches the section, ignoring case. A file that cannot be opened
 * gives an empty list.
 */
#include "tools/skin-preview/section_keys.hpp"

#include <QFile>
#include <QXmlStreamReader>

namespace zr::preview {

QStringList SectionKeys(const std::filesystem::path& document, const QString& section) {
    QFile file(QString::fromStdString(document.string()));
    QStringList keys;
    if (!file.open(QIODevice::ReadOnly)) return keys;
    QXmlStreamReader reader(&file);
    int depth = 0;
    int sectionDepth = -1;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // Depth 2 means a child of the root element. The first match fixes sectionDepth, so
            // only that section is read.
            if (sectionDepth < 0 && depth == 2 && reader.name().compare(section, Qt::CaseInsensitive) == 0) {
                sectionDepth = depth;
            } else if (sectionDepth > 0 && depth == sectionDepth + 1) {
                keys << reader.name().toString();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Closing the section returns at once. A document that ends or breaks off earlier
            // returns whatever keys were gathered.
            if (depth == sectionDepth) return keys;
            --depth;
        }
    }
    return keys;
}

}  // namespace zr::preview
