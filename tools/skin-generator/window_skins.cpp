/*
 * Writes the whole window skin into the program folder. For each layout it paints the three
 * pictures, saves them under "skins/" and records a section naming them. It then writes the
 * keyboard's pictures and Keyboard.ini, and finally Skins.xml from the collected sections and
 * Buttons.xml from the layouts. Each write is attempted even after an earlier one fails, and the
 * result is false if any of them failed.
 */
#include "tools/skin-generator/generator.hpp"

#include "tools/skin-generator/keyboard_keys.hpp"
#include "tools/skin-generator/keyboard_pictures.hpp"
#include "tools/skin-generator/picture_files.hpp"
#include "tools/skin-generator/skin_texts.hpp"
#include "tools/skin-generator/window_layout.hpp"
#include "tools/skin-generator/window_pictures.hpp"

#include <QImage>
#include <QSaveFile>

#include <cstdio>

namespace zr::skingen {
namespace {

using namespace Qt::Literals::StringLiterals;
using winskin::SkinSection;
using winskin::WindowLayout;

// Used for the JPEG pictures; BMP masks pass -1 instead.
constexpr int kJpegQuality = 92;

// Sections are appended in this order, with the keyboard's after them, and the same list goes on
// to buttonsDocument.
std::vector<WindowLayout> windowLayouts() {
    using namespace winskin;
    return {mainWindowLayout(), macroManageLayout(), keyAssignLayout(),      lightOptionLayout(),
            demoOptionLayout(), macroEditLayout(),   macroDelayEditLayout(), switchKeyLayout(),
            loadReadLayout(),   loadFinishLayout(),  loadingLayout(),        progressLayout(),
            autoProfileLayout()};
}

// Returns false so a writer can report and fail in one statement.
bool complain(const QString& path) {
    std::fprintf(stderr, "zr440-skingen: cannot write %s\n", qPrintable(path));
    return false;
}

// Writes under the program folder; BMP for masks, JPEG for the rest.
class SkinWriter {
public:
    explicit SkinWriter(const QDir& folder) : folder_(folder) {}

    // The suffix alone decides the format: any name not ending in ".jpg" is stored as a one-bit
    // BMP.
    bool picture(const QString& name, const QImage& image) {
        const bool jpeg = name.endsWith(u".jpg"_s);
        // Masks hold two colours only; one bit a pixel keeps them small.
        const QImage stored = jpeg ? image : image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        return writePicture(folder_, u"skins/"_s + name, stored, jpeg ? "JPG" : "BMP", jpeg ? kJpegQuality : -1);
    }

    // Text files go to the folder itself, not to "skins/".
    bool text(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QSaveFile file(path);
        // QSaveFile replaces the target only on commit, so a failed or short write leaves any
        // earlier file untouched.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return complain(path);
        return true;
    }

private:
    QDir folder_;
};

bool writeWindow(SkinWriter& writer, const WindowLayout& layout, std::vector<SkinSection>& sections) {
    const winskin::WindowPictures pictures = winskin::paintWindowPictures(layout);
    const QString mask = layout.stem + u"_Mask.bmp"_s;
    const QString normal = layout.stem + u"_Normal.jpg"_s;
    const QString over = layout.stem + u"_Over.jpg"_s;
    bool written = writer.picture(mask, pictures.mask);
    // The write comes before `&& written` so a failure in one picture does not skip the rest.
    written = writer.picture(normal, pictures.normal) && written;
    written = writer.picture(over, pictures.over) && written;
    // The progress picture names its background and mask without the
    // "MAIN_" of the windows; its bar is under "MAIN_OVER".
    if (layout.frame == winskin::FrameKind::Progress)
        sections.push_back({layout.section, {{u"NORMAL"_s, normal}, {u"MASK"_s, mask}, {u"MAIN_OVER"_s, over}}});
    else
        sections.push_back(
            {layout.section, {{u"MAIN_MASK"_s, mask}, {u"MAIN_NORMAL"_s, normal}, {u"MAIN_OVER"_s, over}}});
    return written;
}

bool writeKeyboard(SkinWriter& writer, std::vector<SkinSection>& sections) {
    const winskin::KeyboardPictures pictures = winskin::paintKeyboardPictures();
    const std::pair<QString, const QImage*> files[] = {
        {u"Keyboard_Mask.bmp"_s, &pictures.mask},    {u"Keyboard_Normal.jpg"_s, &pictures.normal},
        {u"Keyboard_Over.jpg"_s, &pictures.over},    {u"Keyboard_Light0.jpg"_s, &pictures.unlit},
        {u"Keyboard_Light100.jpg"_s, &pictures.lit}, {u"EnterMask.bmp"_s, &pictures.enterMask},
    };
    bool written = true;
    for (const auto& [name, image] : files) written = writer.picture(name, *image) && written;
    // The section names the first five files; EnterMask.bmp is written but not listed in it.
    sections.push_back({u"KEYBOARD_DLG"_s,
                        {{u"MAIN_MASK"_s, files[0].first},
                         {u"MAIN_NORMAL"_s, files[1].first},
                         {u"MAIN_OVER"_s, files[2].first},
                         {u"MAIN_LIGHT_0"_s, files[3].first},
                         {u"MAIN_LIGHT_100"_s, files[4].first}}});
    written = writer.text(u"Keyboard.ini"_s, winskin::keyboardLayoutFile(winskin::keyboardKeys())) && written;
    return written;
}

}  // namespace

bool writeWindowSkins(const QDir& programFolder) {
    SkinWriter writer(programFolder);
    const std::vector<WindowLayout> layouts = windowLayouts();
    std::vector<SkinSection> sections;
    bool written = true;
    for (const WindowLayout& layout : layouts) written = writeWindow(writer, layout, sections) && written;
    written = writeKeyboard(writer, sections) && written;
    // Written only after every window and the keyboard have added their sections.
    written = writer.text(u"Skins.xml"_s, winskin::skinsDocument(sections)) && written;
    written = writer.text(u"Buttons.xml"_s, winskin::buttonsDocument(layouts)) && written;
    return written;
}

}  // namespace zr::skingen
