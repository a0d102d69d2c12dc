#pragma once

#include <QHash>
#include <QString>

#include <filesystem>
#include <string>

namespace zr::osd {

// What each picture of the display shows, in the words of the string table,
// for those who hear the screen rather than see it: "Profile 2", "Game mode",
// "Brightness 50%".
class PictureTexts {
public:
    // No words for any picture.
    PictureTexts() = default;
    // The words from this string table; a text it lacks stays empty.
    explicit PictureTexts(const std::filesystem::path& stringTable);

    // The words for the picture at `path`, which its file name decides; empty
    // for a picture the device service never sends.
    QString of(const std::string& path) const;

private:
    QHash<QString, QString> texts_;
};

}  // namespace zr::osd
