/*
 * Edits the custom lighting of one LightBlock: which pattern (CM1 or CM2) is shown, its light
 * level, and, while the record button is checked, which keys the pattern lights. Refresh copies
 * the block onto the keyboard picture: each key's `checked` comes from the pattern byte and its
 * `lightLevel` from the level. The drop-down lists answer with kMenuChoice and key clicks arrive
 * as kKeyClicked; both write straight into the block. SetLightBlock must give a block first, since
 * every handler does nothing without one.
 */
#include "config/pages/light_option_dlg.hpp"

#include "config/pages/drop_down_list.hpp"
#include "config/pages/lighting_texts.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"
#include "config/skin/display_name.hpp"

#include <QMouseEvent>
#include <QPainter>

namespace zr::config {
namespace {

constexpr QStringView kSection = u"LIGHT_OPTION_DLG";
constexpr int kPatternCount = 2;
// Consecutive display codes: customIndex 0 is CM1 and 1 is CM2.
constexpr int kPatternCodes[] = {kDisplayPatternCm1, kDisplayPatternCm1 + 1};
// Level 4 is shown when the keyboard set it, but not offered here.
constexpr int kLevelCodes[] = {kDisplayLevel0, kDisplayLevel0 + 1, kDisplayLevel0 + 2, kDisplayLevel0 + 3};
// Text margins passed to SetText for the captions set by Refresh, a level just chosen and the
// record button.
constexpr int kCaptionMargin = 20;
constexpr int kChosenMargin = 30;
constexpr int kRecordMargin = 30;

// The pattern being edited; none while the block names neither CM1 nor CM2.
std::uint8_t* shownPattern(LightBlock& block) {
    // A customIndex of 2 or more yields null, so Refresh checks no key and clicks change nothing.
    return block.customIndex < kPatternCount ? block.customPattern[block.customIndex] : nullptr;
}

}  // namespace

const platform::MessageHandler<CLightOptionDlg> CLightOptionDlg::kMessages[3] = {
    {msg::kCommand, &CLightOptionDlg::onCommand},
    {msg::kMenuChoice, &CLightOptionDlg::onMenuChoice},
    {msg::kKeyClicked, &CLightOptionDlg::onKeyClicked},
};

CLightOptionDlg::CLightOptionDlg(const skin::SkinDocuments& documents, skin::MenuSlot& menus, QWidget* parent)
    : QWidget(parent), documents_(documents), menus_(menus) {
    skin_ = skin::SkinWindow(*this, documents_, kSection, skin::Shape::None);
    const skin::ImageSet images = skin_.buttonImages();
    skin::CreateSkinButton(modeLabel_, documents_, kSection, u"MODE_STR", images, this, true, 0);
    skin::CreateSkinButton(areaLabel_, documents_, kSection, u"AREA_STR", images, this, true, 0);
    skin::CreateSkinButton(mode_, documents_, kSection, u"BTN_MODE", images, this, false, 0);
    skin::CreateSkinButton(record_, documents_, kSection, u"BTN_RECORD", images, this, false, 0);
    skin::CreateSkinButton(light_, documents_, kSection, u"BTN_LIGHT", images, this, false, 0);
    skin_.ReleaseOver();
    // The record caption is rebuilt from `checked` in onCommand after each click.
    record_.toggle = true;
    modeLabel_.SetAccessRole(skin::AccessRole::StaticText);
    areaLabel_.SetAccessRole(skin::AccessRole::StaticText);
    mode_.SetAccessRole(skin::AccessRole::ComboBox);
    light_.SetAccessRole(skin::AccessRole::ComboBox);
    setRecordCaption();
}

CLightOptionDlg::~CLightOptionDlg() = default;

bool CLightOptionDlg::event(QEvent* event) {
    return platform::dispatchMessage(*this, kMessages, event) || QWidget::event(event);
}

void CLightOptionDlg::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, skin_.normal); }

// The page lies over the main window's background, but it is not that
// background: a press on it (or on one of its disabled buttons) neither drags
// the window nor closes an open list.
void CLightOptionDlg::mousePressEvent(QMouseEvent* event) { event->accept(); }

void CLightOptionDlg::SetLightBlock(LightBlock* block, bool force) {
    // The same block without `force` is left alone; `force` re-reads a block whose contents
    // changed.
    if (block == block_ && !force) return;
    block_ = block;
    Refresh();
}

void CLightOptionDlg::setKeyboard(CKeyboardDlg* keyboard) {
    if (keyboard == keyboard_) return;
    keyboard_ = keyboard;
    // Without a picture no clicks can arrive, so recording ends.
    if (keyboard == nullptr) {
        StopRecording();
        return;
    }
    // Every key is enabled here, as any key can belong to a pattern.
    for (int i = 0; i < kKeyCount; ++i) keyboard->key(i).setEnabled(true);
    Refresh();
}

void CLightOptionDlg::Refresh() {
    if (block_ == nullptr) return;
    if (keyboard_) {
        const std::uint8_t* pattern = shownPattern(*block_);
        const int light = KeyLightOfLevel(block_->customLevel);
        for (int i = 0; i < kKeyCount; ++i) {
            skin::CBitmapBtnEx& key = keyboard_->key(i);
            const bool checked = pattern != nullptr && pattern[i] != 0;
            // Only keys whose state differs are repainted.
            if (key.checked == checked && key.lightLevel == light) continue;
            key.checked = checked;
            key.lightLevel = light;
            key.update();
        }
    }
    // An index outside CM1 and CM2 names no pattern: the caption stays empty.
    mode_.SetText(skin::DisplayName(documents_, kDisplayPatternCm1 + block_->customIndex), kCaptionMargin);
    light_.SetText(skin::DisplayName(documents_, LevelCode(block_->customLevel)), kCaptionMargin);
}

void CLightOptionDlg::StopRecording() {
    if (!record_.checked) return;
    record_.checked = false;
    record_.update();
    setRecordCaption();
}

void CLightOptionDlg::setRecordCaption() {
    record_.SetText(documents_.string(kSection, record_.checked ? u"BTN_STOP" : u"BTN_RECORD"), kRecordMargin);
}

std::int64_t CLightOptionDlg::onCommand(const platform::Message& message) {
    menus_.close();
    // A right click only closes an open list.
    if (message.wParam == msg::kRightButton) return 0;
    const std::int64_t from = message.lParam;
    if (from == platform::handleOf(&record_)) {
        setRecordCaption();
    } else if (from == platform::handleOf(&mode_)) {
        OpenListBelow(menus_, documents_, *this, mode_, QStringLiteral("LO_ModeOption"), kPatternCodes);
    } else if (from == platform::handleOf(&light_)) {
        OpenListBelow(menus_, documents_, *this, light_, QStringLiteral("LO_AreaLight"), kLevelCodes);
    }
    return 0;
}

std::int64_t CLightOptionDlg::onMenuChoice(const platform::Message& message) {
    menus_.close();
    if (block_ == nullptr) return 0;
    // The chosen id arrives in the high word of lParam.
    const int id = msg::highWord(message.lParam);
    // For example, id kPatternCodes[0] + 1 sets customIndex 1 (CM2); recording stops, so it never
    // carries on into the other pattern.
    if (id >= kPatternCodes[0] && id < kPatternCodes[0] + kPatternCount) {
        block_->customIndex = static_cast<std::uint8_t>(id - kPatternCodes[0]);
        StopRecording();
        Refresh();
    } else if (id >= kLevelCodes[0] && id <= kLevelCodes[std::size(kLevelCodes) - 1]) {
        block_->customLevel = static_cast<std::uint8_t>(id - kDisplayLevel0);
        light_.SetText(skin::DisplayName(documents_, id), kChosenMargin);
        Refresh();
    }
    return 0;
}

std::int64_t CLightOptionDlg::onKeyClicked(const platform::Message& message) {
    const std::int64_t index = message.wParam;
    // Clicks count only while recording, with a block and an index in 0..kKeyCount-1.
    if (!recording() || block_ == nullptr || index < 0 || index >= kKeyCount) return 0;
    std::uint8_t* pattern = shownPattern(*block_);
    if (pattern == nullptr) return 0;
    std::uint8_t& lit = pattern[index];
    // Any nonzero byte becomes 0 and 0 becomes 1, so a stored 2 is cleared.
    lit = lit == 0 ? 1 : 0;
    if (keyboard_) {
        skin::CBitmapBtnEx& key = keyboard_->key(static_cast<int>(index));
        // The key is repainted only when its shown state differs from the new byte.
        if (key.checked != (lit != 0)) {
            key.checked = lit != 0;
            key.update();
        }
    }
    return 0;
}

}  // namespace zr::config
