#include "tools/skin-preview/preview_window.hpp"

#include "config/skin/button_entry.hpp"
#include "config/skin/caption_table.hpp"
#include "config/skin/key_layout.hpp"
#include "config/skin/create_skin_button.hpp"
#include "config/skin/skin_fonts.hpp"
#include "config/skin/skin_image.hpp"
#include "tools/skin-preview/section_keys.hpp"

#include <QPainter>

namespace zr::preview {
namespace {

// Windows without a shape of their own: the pages that sit inside the main window.
bool HasShape(const skin::SkinDocuments& documents, const QString& section) {
    return !documents.skin(section, u"MAIN_MASK").isEmpty();
}

// Every control's caption plain at rest and glowing under the mouse, as most
// windows paint theirs; the main window has its own table.
std::vector<skin::CaptionRule> CaptionRules(const skin::SkinDocuments& documents, const QString& section,
                                            const QStringList& keys) {
    if (section == u"MAIN") return skin::MainWindowCaptionRules(documents);
    std::vector<skin::CaptionRule> rules;
    for (const QString& key : keys) {
        if (documents.string(section, key).isEmpty()) continue;
        rules.push_back({key, 0, 0, true, skin::GlowCaptionSize(documents)});
    }
    return rules;
}

}  // namespace

PreviewWindow::PreviewWindow(const skin::SkinDocuments& documents, const QString& section, int lightLevel) {
    setWindowTitle(QStringLiteral("skin-preview %1").arg(section));
    skin_ = skin::SkinWindow(*this, documents, section,
                             HasShape(documents, section) ? skin::Shape::FromMask : skin::Shape::None);
    const QStringList keys = SectionKeys(documents.programFolder / "Buttons.xml", section);
    const auto rules = CaptionRules(documents, section, keys);
    skin::PaintCaptionTable(skin_.normal, skin_.over, documents, section, rules);
    createControls(documents, section);
    if (section == u"KEYBOARD_DLG") createKeys(documents, lightLevel);
}

void PreviewWindow::createControls(const skin::SkinDocuments& documents, const QString& section) {
    for (const QString& key : SectionKeys(documents.programFolder / "Buttons.xml", section)) {
        auto button = std::make_unique<skin::CBitmapBtnEx>();
        skin::CreateSkinButton(*button, documents, section, key, skin_.buttonImages(), this);
        buttons_.push_back(std::move(button));
    }
}

void PreviewWindow::createKeys(const skin::SkinDocuments& documents, int lightLevel) {
    skin::LoadSkinImage(documents.picturePath(u"KEYBOARD_DLG", u"MAIN_LIGHT_0"), unlit_);
    skin::LoadSkinImage(documents.picturePath(u"KEYBOARD_DLG", u"MAIN_LIGHT_100"), lit_);
    const auto layout = documents.programFolder / "Keyboard.ini";
    const skin::ImageSet images = skin_.buttonImages();
    for (int index = 0; index < skin::kKeyCount; ++index) {
        const skin::ButtonEntry entry = skin::ReadKeyEntry(layout, index);
        auto key = std::make_unique<skin::CBitmapBtnEx>(this);
        key->setGeometry(entry.rect());
        key->SetPictures(images.normal, images.hover, images.pressed, images.disabled, entry.rect());
        key->SetTooltip(entry.tooltip);
        key->SetLightPictures(lit_, unlit_, entry.rect());
        key->lightLevel = lightLevel;
        if (index == skin::kEnterKey) key->SetShapeFromFile(documents.programPath(QStringLiteral("skins\\EnterMask.bmp")));
        key->show();
        buttons_.push_back(std::move(key));
    }
}

void PreviewWindow::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, skin_.normal); }

}  // namespace zr::preview
