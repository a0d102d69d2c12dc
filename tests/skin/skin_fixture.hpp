#pragma once

#include "config/skin/skin_documents.hpp"
#include "support/temp_folder.hpp"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace zr::test {

// Documents held in memory: (section, key) -> text.
using DocumentMap = std::map<std::pair<std::u16string, std::u16string>, std::u16string>;

inline skin::TextLookup lookupIn(DocumentMap map) {
    return [map = std::move(map)](std::u16string_view section, std::u16string_view key) {
        const auto found = map.find({std::u16string(section), std::u16string(key)});
        return found == map.end() ? std::u16string() : found->second;
    };
}

// A program folder of its own with a "skins" picture folder.
class SkinFolder {
public:
    SkinFolder() { std::filesystem::create_directories(folder_.path() / "skins"); }

    skin::SkinDocuments documents(DocumentMap skins, DocumentMap buttons, DocumentMap strings = {}) const {
        return {lookupIn(std::move(skins)), lookupIn(std::move(buttons)), lookupIn(std::move(strings)), folder_.path()};
    }
    // Saves a picture under skins/ (the format follows the name's ending).
    std::filesystem::path save(const std::string& name, const QImage& image) const {
        const auto path = folder_.path() / "skins" / name;
        image.save(QString::fromStdString(path.string()));
        return path;
    }
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    TempFolder folder_;
};

// A picture of one colour.
inline QImage filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Once the next modal message box is up, notes its text in `said` and closes it.
inline void answerNextMessageBox(QString& said) {
    QTimer::singleShot(0, [&said] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->accept();
        }
    });
}

}  // namespace zr::test
