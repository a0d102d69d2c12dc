/*
 * Builds, once at construction, a hash from picture file names to the words spoken with them, read
 * from the string table by section and key. The lookup in of() then depends only on a path's file
 * name.
 */
#include "tools/osd/picture_texts.hpp"

#include "core/osd_pictures.hpp"
#include "core/xml_document.hpp"

#include <array>
#include <string_view>

namespace zr::osd {
namespace {

// A table without the format leaves the words empty rather than bare.
QString filled(const QString& format, const QString& part) {
    // For example, "Macro %1" filled with "2" gives "Macro 2".
    return format.contains(QLatin1String("%1")) ? format.arg(part) : format;
}

}  // namespace

PictureTexts::PictureTexts(const std::filesystem::path& stringTable) {
    XmlDocument strings;
    strings.load(stringTable);
    // The table's UTF-16 text becomes a QString; a missing entry becomes empty words.
    const auto text = [&](std::string_view section, std::string_view key) {
        return QString::fromStdU16String(strings.lookupText(section, key));
    };
    // Inserting a name again replaces its words, so the last add for a picture wins.
    const auto add = [&](std::string_view picture, const QString& words) {
        texts_.insert(QString::fromUtf8(picture.data(), static_cast<qsizetype>(picture.size())), words);
    };

    // Each loop walks the local key array, so every picture table it indexes needs at least that
    // many entries.
    constexpr std::array<std::string_view, 3> profiles = {"PROFILE_1", "PROFILE_2", "PROFILE_3"};
    for (std::size_t i = 0; i < profiles.size(); ++i) add(pictures::kProfile[i], text("MAIN", profiles[i]));
    add(pictures::kMode[0], text("OSD", "STR_NORMAL_MODE"));
    add(pictures::kMode[1], text("OSD", "STR_GAME_MODE"));
    const QString macro = text("OSD", "STR_MACRO");
    // Macro pictures are numbered from 1: kMacro[0] gets "1".
    for (std::size_t i = 0; i < pictures::kMacro.size(); ++i)
        add(pictures::kMacro[i], filled(macro, QString::number(i + 1)));

    const QString lighting = text("OSD", "STR_LIGHTING");
    constexpr std::array<std::string_view, 5> effects = {"MODE_SEL_DEFAULT", "MODE_SEL_1", "MODE_SEL_2", "MODE_SEL_3",
                                                         "MODE_SEL_4"};
    for (std::size_t i = 0; i < effects.size(); ++i)
        add(pictures::kEffect[i], filled(lighting, text("DEMO_OPTION_DLG", effects[i])));
    const QString record = text("OSD", "STR_RECORD");
    constexpr std::array<std::string_view, 2> customs = {"MODE_CM1", "MODE_CM2"};
    // Each custom pattern names two pictures: the lighting one and its record.
    for (std::size_t i = 0; i < customs.size(); ++i) {
        const QString pattern = text("LIGHT_OPTION_DLG", customs[i]);
        add(pictures::kCustom[i], filled(lighting, pattern));
        add(pictures::kRecord[i], filled(record, pattern));
    }
    add(pictures::kRecordStop, text("OSD", "STR_RECORD_STOP"));
    const QString brightness = text("OSD", "STR_BRIGHTNESS");
    constexpr std::array<std::string_view, 5> levels = {"PERCENT_0", "PERCENT_25", "PERCENT_50", "PERCENT_75",
                                                        "PERCENT_100"};
    for (std::size_t i = 0; i < levels.size(); ++i)
        add(pictures::kLevel[i], filled(brightness, text("LIGHT_OPTION_DLG", levels[i])));
}

QString PictureTexts::of(const std::string& path) const {
    // Only the file name counts: /a/P.png and /b/P.png get the same words, and an unknown name
    // gives empty words.
    return texts_.value(QString::fromStdString(std::filesystem::path(path).filename().string()));
}

}  // namespace zr::osd
