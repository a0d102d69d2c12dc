/*
 * The lighting effects page. `SetLightBlock` and `setKeyboard` feed `Refresh`, which writes the
 * two button captions and the per-key preview flags on the keyboard picture, then starts the
 * breathing animation or the chase timer. Clicks on the mode and light buttons open drop-down
 * lists. Their choices come back through `onMenuChoice`, which writes the block and calls
 * `Refresh` again. Each chase timer tick passes through `timerEvent` to `ChaseStep`.
 */
#include "config/pages/demo_option_dlg.hpp"

#include "config/pages/drop_down_list.hpp"
#include "config/pages/lighting_texts.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"
#include "config/skin/display_name.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace zr::config {
namespace {

constexpr QStringView kSection = u"DEMO_OPTION_DLG";
// Five consecutive display codes. `onMenuChoice` takes a code's offset from the first one as the
// effect number.
constexpr int kEffectCodes[] = {kDisplayEffectDefault,     kDisplayEffectDefault + 1, kDisplayEffectDefault + 2,
                                kDisplayEffectDefault + 3, kDisplayEffectDefault + 4};
// The list offers levels 1 to 4. The chosen code minus `kDisplayLevel0` is stored, so
// `kDisplayLevel0 + 3` stores 3.
constexpr int kLevelCodes[] = {kDisplayLevel0 + 1, kDisplayLevel0 + 2, kDisplayLevel0 + 3, kDisplayLevel0 + 4};
constexpr int kCaptionMargin = 20;

// Rows of the chase, in order: each runs from its first key index to its last.
constexpr std::pair<int, int> kChaseRows[] = {{0, 15}, {37, 16}, {38, 57}, {73, 58}, {74, 90}, {103, 91}};

// Walks each row from its first index to its last, stepping down when first > last: {37, 16} adds
// 37, 36, …, 16. The rows cover 16 + 22 + 20 + 16 + 17 + 13 = 104 indices, each once. The loop
// stops on `key == last`, and the step's sign always heads toward it.
std::array<int, kKeyCount> makeChaseOrder() {
    std::array<int, kKeyCount> order{};
    std::size_t at = 0;
    for (const auto& [first, last] : kChaseRows) {
        const int step = first <= last ? 1 : -1;
        for (int key = first;; key += step) {
            order[at++] = key;
            if (key == last) break;
        }
    }
    return order;
}

}  // namespace

// Key clicks (5025) are not mapped: the effects page does nothing with them.
const platform::MessageHandler<CDemoOptionDlg> CDemoOptionDlg::kMessages[2] = {
    {msg::kCommand, &CDemoOptionDlg::onCommand},
    {msg::kMenuChoice, &CDemoOptionDlg::onMenuChoice},
};

const std::array<int, kKeyCount>& CDemoOptionDlg::ChaseOrder() {
    // Built on the first call only and shared by every page afterwards.
    static const std::array<int, kKeyCount> order = makeChaseOrder();
    return order;
}

CDemoOptionDlg::CDemoOptionDlg(const skin::SkinDocuments& documents, skin::MenuSlot& menus, QWidget* parent)
    : QWidget(parent), documents_(documents), menus_(menus) {
    skin_ = skin::SkinWindow(*this, documents_, kSection, skin::Shape::None);
    const skin::ImageSet images = skin_.buttonImages();
    skin::CreateSkinButton(modeLabel_, documents_, kSection, u"MODE_STR", images, this, true, 0);
    skin::CreateSkinButton(lightLabel_, documents_, kSection, u"LIGHT_STR", images, this, true, 0);
    skin::CreateSkinButton(mode_, documents_, kSection, u"BTN_MODE", images, this, false, 0);
    skin::CreateSkinButton(light_, documents_, kSection, u"BTN_LIGHT", images, this, false, 0);
    skin_.ReleaseOver();
    modeLabel_.SetAccessRole(skin::AccessRole::StaticText);
    lightLabel_.SetAccessRole(skin::AccessRole::StaticText);
    mode_.SetAccessRole(skin::AccessRole::ComboBox);
    light_.SetAccessRole(skin::AccessRole::ComboBox);
}

CDemoOptionDlg::~CDemoOptionDlg() = default;

bool CDemoOptionDlg::event(QEvent* event) {
    return platform::dispatchMessage(*this, kMessages, event) || QWidget::event(event);
}

void CDemoOptionDlg::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, skin_.normal); }

// The page lies over the main window's background, but it is not that
// background: a press on it (or on one of its disabled buttons) neither drags
// the window nor closes an open list.
void CDemoOptionDlg::mousePressEvent(QMouseEvent* event) { event->accept(); }

// The same block without `force` leaves the page as it is.
void CDemoOptionDlg::SetLightBlock(LightBlock* block, bool force) {
    if (block == block_ && !force) return;
    block_ = block;
    Refresh();
}

void CDemoOptionDlg::setKeyboard(CKeyboardDlg* keyboard) {
    if (keyboard == keyboard_) return;
    // Leaving a picture, the page clears only the hover flags it uses and stops the breathing
    // animation, repainting just the keys that change.
    if (keyboard_) {
        for (int i = 0; i < kKeyCount; ++i) {
            skin::CBitmapBtnEx& key = keyboard_->key(i);
            if (!key.lightOnHover && !key.hoverInverted) continue;
            key.lightOnHover = false;
            key.hoverInverted = false;
            key.update();
        }
        keyboard_->setAnimation(false);
    }
    keyboard_ = keyboard;
    // With no picture, a running chase timer is not stopped here. `ChaseStep` stops it on its next
    // tick.
    if (keyboard == nullptr) return;
    // Every key is enabled, whatever state the picture had before.
    for (int i = 0; i < kKeyCount; ++i) keyboard->key(i).setEnabled(true);
    Refresh();
}

void CDemoOptionDlg::stopPreviews() {
    chaseTimer_.stop();
    if (keyboard_) keyboard_->setAnimation(false);
}

void CDemoOptionDlg::Refresh() {
    // Without a block there is nothing to show, and the preview is left as it was.
    if (block_ == nullptr) return;
    const int effect = block_->effectMode;
    const bool levelled = effect < kLevelledEffects;
    // Only effects 0 to 2 have a level. Breathing and chase show level 0 and disable the light
    // button.
    const int level = levelled ? ShownLevel(block_->effectLevel[effect]) : 0;
    light_.setEnabled(levelled);
    // An effect number beyond the five names no effect: the caption stays empty.
    mode_.SetText(skin::DisplayName(documents_, kDisplayEffectDefault + effect), kCaptionMargin);
    light_.SetText(skin::DisplayName(documents_, LevelCode(level)), kCaptionMargin);
    if (!keyboard_) return;

    // The old preview stops before the new one is set, so a chase or breathing animation from a
    // previous effect does not keep running.
    stopPreviews();
    const int light = levelled ? KeyLightOfLevel(level) : 0;
    for (int i = 0; i < kKeyCount; ++i) {
        skin::CBitmapBtnEx& key = keyboard_->key(i);
        const bool inverted = effect == 2;
        const bool onHover = effect == 1;
        // Unchanged keys are skipped to spare repaints. `checked` is cleared too, removing any key
        // a chase left lit. Effect 1 lights on hover and effect 2 inverts on hover.
        if (key.hoverInverted == inverted && !key.checked && key.lightOnHover == onHover && key.lightLevel == light)
            continue;
        key.hoverInverted = inverted;
        key.checked = false;
        key.lightOnHover = onHover;
        key.lightLevel = light;
        key.update();
    }
    if (effect == kBreathing) keyboard_->setAnimation(true);
    // The chase restarts at position 0 with that key lit, then moves one key each
    // `kChasePeriodMs`.
    if (effect == kChase) {
        chase_ = 0;
        setChaseKey(chase_, true);
        chaseTimer_.start(kChasePeriodMs, this);
    }
}

void CDemoOptionDlg::setChaseKey(int position, bool checked) {
    // The position must lie in 0 to kKeyCount − 1 and a keyboard must be set. Both callers keep
    // these rules.
    skin::CBitmapBtnEx& key = keyboard_->key(ChaseOrder()[static_cast<std::size_t>(position)]);
    if (key.checked == checked) return;
    key.checked = checked;
    key.update();
}

void CDemoOptionDlg::ChaseStep() {
    if (!keyboard_) {
        chaseTimer_.stop();
        return;
    }
    setChaseKey(chase_, false);
    // Wraps around, so the step after the last position lights the first key again.
    chase_ = (chase_ + 1) % kKeyCount;
    setChaseKey(chase_, true);
}

void CDemoOptionDlg::timerEvent(QTimerEvent* event) {
    // Other timers go to QWidget.
    if (event->timerId() == chaseTimer_.timerId())
        ChaseStep();
    else
        QWidget::timerEvent(event);
}

std::int64_t CDemoOptionDlg::onCommand(const platform::Message& message) {
    // Any click first closes an open list. A right-button click then does nothing more.
    menus_.close();
    if (message.wParam == msg::kRightButton) return 0;
    if (message.lParam == platform::handleOf(&mode_))
        OpenListBelow(menus_, documents_, *this, mode_, QStringLiteral("DO_ModeList"), kEffectCodes);
    else if (message.lParam == platform::handleOf(&light_))
        OpenListBelow(menus_, documents_, *this, light_, QStringLiteral("DO_ModeOptionLight"), kLevelCodes);
    return 0;
}

// Choices are dropped when no block is bound. The item id is in the high word of lParam.
std::int64_t CDemoOptionDlg::onMenuChoice(const platform::Message& message) {
    menus_.close();
    if (block_ == nullptr) return 0;
    const int id = msg::highWord(message.lParam);
    // Effect codes map to 0 to 4: `kEffectCodes[0] + 3` sets breathing (3).
    if (id >= kEffectCodes[0] && id < kEffectCodes[0] + kEffectCount) {
        block_->effectMode = static_cast<std::uint8_t>(id - kEffectCodes[0]);
        Refresh();
    } else if (id >= kLevelCodes[0] && id <= kLevelCodes[std::size(kLevelCodes) - 1] &&
               block_->effectMode < kLevelledEffects) {
        block_->effectLevel[block_->effectMode] = static_cast<std::uint8_t>(id - kDisplayLevel0);
        Refresh();
    }
    return 0;
}

}  // namespace zr::config
