/*
 * Builds preview windows skinned from one section. The constructor chooses the window shape,
 * paints the caption table into the normal and over backgrounds, then creates one button per
 * control key listed in Buttons.xml, plus the key buttons for the keyboard section. ShowPage
 * places a page window and, for pages with a keyboard position, a keyboard window inside the main
 * window at fixed points. Each window paints only its normal background itself.
 */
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

// Where one main-window page and its keyboard picture sit, in the main window's coordinates.
struct PagePlace {
    const char16_t* section;
    QPoint page;
    QPoint keyboard;  // (-1, -1): the page shows no keyboard picture
};

// Indexed by page number 0 to 3, in the order ShowPage expects.
constexpr PagePlace kPages[] = {
    {u"MACRO_MANAGE", {37, 106}, {-1, -1}},
    {u"KEY_ASSIGN_DLG", {71, 371}, {63, 156}},
    {u"LIGHT_OPTION_DLG", {64, 126}, {64, 236}},
    {u"DEMO_OPTION_DLG", {85, 124}, {64, 236}},
};

// Every control's caption plain at rest and glowing under the mouse, as most
// windows paint theirs; the main window has its own table.
std::vector<skin::CaptionRule> CaptionRules(const skin::SkinDocuments& documents, const QString& section,
                                            const QStringList& keys) {
    if (section == u"MAIN") return skin::MainWindowCaptionRules(documents);
    std::vector<skin::CaptionRule> rules;
    for (const QString& key : keys) {
        // A key whose string in the section is empty gets no caption rule, so that control shows
        // no painted caption.
        if (documents.string(section, key).isEmpty()) continue;
        rules.push_back({key, 0, 0, true, skin::GlowCaptionSize(documents)});
    }
    return rules;
}

}  // namespace

PreviewWindow::PreviewWindow(const skin::SkinDocuments& documents, const QString& section, int lightLevel,
                             QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(QStringLiteral("skin-preview %1").arg(section));
    // Only a top-level window whose section names a MAIN_MASK picture takes the mask shape; a
    // window with a parent always stays unshaped.
    const bool shaped = parent == nullptr && !documents.skin(section, u"MAIN_MASK").isEmpty();
    skin_ = skin::SkinWindow(*this, documents, section, shaped ? skin::Shape::FromMask : skin::Shape::None);
    // Both the caption rules and the buttons follow the key order read from the button document.
    const QStringList keys = SectionKeys(documents.programFolder / "Buttons.xml", section);
    const auto rules = CaptionRules(documents, section, keys);
    // Captions are painted into both backgrounds before any button is created from them.
    skin::PaintCaptionTable(skin_.normal, skin_.over, documents, section, rules);
    createControls(documents, section, keys);
    // Only the keyboard section uses lightLevel; every other section ignores it.
    if (section == u"KEYBOARD_DLG") createKeys(documents, lightLevel);
}

void PreviewWindow::createControls(const skin::SkinDocuments& documents, const QString& section,
                                   const QStringList& keys) {
    for (const QString& key : keys) {
        auto button = std::make_unique<skin::CBitmapBtnEx>();
        // Each button gets this window as its parent, while buttons_ holds its ownership.
        skin::CreateSkinButton(*button, documents, section, key, skin_.buttonImages(), this);
        buttons_.push_back(std::move(button));
    }
}

void PreviewWindow::createKeys(const skin::SkinDocuments& documents, int lightLevel) {
    // The unlit and fully lit keyboard pictures are kept as members because every key button is
    // given them as its light pictures.
    skin::LoadSkinImage(documents.picturePath(u"KEYBOARD_DLG", u"MAIN_LIGHT_0"), unlit_);
    skin::LoadSkinImage(documents.picturePath(u"KEYBOARD_DLG", u"MAIN_LIGHT_100"), lit_);
    const skin::KeyEntries entries = skin::ReadKeyEntries(documents.programFolder / "Keyboard.ini");
    const skin::ImageSet images = skin_.buttonImages();
    // Entry index and key index coincide: key N takes its rectangle, tooltip and light from entry
    // N of Keyboard.ini.
    for (int index = 0; index < skin::kKeyCount; ++index) {
        const skin::ButtonEntry& entry = entries[static_cast<std::size_t>(index)];
        auto key = std::make_unique<skin::CBitmapBtnEx>(this);
        key->setGeometry(entry.rect());
        key->SetPictures(images.normal, images.hover, images.pressed, images.disabled, entry.rect());
        key->SetTooltip(entry.tooltip);
        key->SetLightPictures(lit_, unlit_, entry.rect());
        key->lightLevel = lightLevel;
        // Only the Enter key takes its outline from EnterMask.bmp; every other key keeps its entry
        // rectangle.
        if (index == skin::kEnterKey) key->SetShapeFromFile(documents.programPath(QStringLiteral("skins\\EnterMask.bmp")));
        key->show();
        buttons_.push_back(std::move(key));
    }
}

void PreviewWindow::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, skin_.normal); }

void ShowPage(QWidget& mainWindow, const skin::SkinDocuments& documents, int page, int lightLevel) {
    // A page number outside the table shows nothing.
    if (page < 0 || page >= static_cast<int>(std::size(kPages))) return;
    const PagePlace& place = kPages[page];
    // Both are owned by the main window, their Qt parent.
    auto* pageWindow = new PreviewWindow(documents, QString::fromUtf16(place.section), 0, &mainWindow);
    pageWindow->move(place.page);
    pageWindow->show();
    // A negative keyboard x marks a page with no keyboard; the page window itself is still shown.
    if (place.keyboard.x() < 0) return;
    // Created after the page, the keyboard window stacks above it among the main window's
    // children, and it alone gets lightLevel.
    auto* keyboard = new PreviewWindow(documents, QStringLiteral("KEYBOARD_DLG"), lightLevel, &mainWindow);
    keyboard->move(place.keyboard);
    keyboard->show();
}

}  // namespace zr::preview
