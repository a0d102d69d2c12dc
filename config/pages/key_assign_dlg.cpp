/*
 * The key assignment page edits the working record through pointers the main window hands over in
 * `Rebind`: the record, the active group and the instance rows. `Refresh` shows the OSD check,
 * then each key's checked state and tooltip, then the hot-key row being edited. In game mode, a
 * key click opens CSwitchKeyDlg and stores its result in the group. The check and content buttons
 * edit one row's instance entries. Each edit is undone when `instanceConflict` reports a clash,
 * and a warning box explains it.
 */
#include "config/pages/key_assign_dlg.hpp"

#include "config/load_finish_dlg.hpp"
#include "config/pages/drop_down_list.hpp"
#include "config/pages/key_assign_rules.hpp"
#include "config/pages/switch_key_dlg.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"
#include "config/skin/display_name.hpp"
#include "core/key_code_table.hpp"
#include "core/key_index.hpp"
#include "platform/xkb_keyboard_layout.hpp"

#include <QPainter>

namespace zr::config {
namespace {

constexpr QStringView kSection = u"KEY_ASSIGN_DLG";
constexpr int kModeMargin = 20;
constexpr ListLook kProfileListLook{};
// The modifier list keeps the menu's own centred text.
constexpr ListLook kModifierListLook{.textAlign = 1, .textMargin = 0, .left = -5};

// Repaints only when the state actually changes.
void setChecked(skin::CBitmapBtn& button, bool checked) {
    if (button.checked == checked) return;
    button.checked = checked;
    button.update();
}

// Key names come from "table.xml" in the program folder, read with the system keyboard layout. The
// other constructor lets a caller supply its own names.
std::unique_ptr<KeyNames> programKeyNames(const skin::SkinDocuments& documents) {
    return std::make_unique<KeyNames>(documents.programFolder / "table.xml", platform::systemKeyboardLayout());
}

}  // namespace

const platform::MessageHandler<CKeyAssignDlg> CKeyAssignDlg::kMessages[3] = {
    {msg::kCommand, &CKeyAssignDlg::onCommand},
    {msg::kMenuChoice, &CKeyAssignDlg::onMenuChoice},
    {msg::kKeyClicked, &CKeyAssignDlg::onKeyClicked},
};

CKeyAssignDlg::CKeyAssignDlg(const skin::SkinDocuments& documents, skin::MenuSlot& menus, QWidget* parent)
    : CKeyAssignDlg(documents, menus, programKeyNames(documents), parent) {}

CKeyAssignDlg::CKeyAssignDlg(const skin::SkinDocuments& documents, skin::MenuSlot& menus,
                             std::unique_ptr<KeyNames> keyNames, QWidget* parent)
    : QWidget(parent), documents_(documents), menus_(menus), keyNames_(std::move(keyNames)) {
    skin_ = skin::SkinWindow(*this, documents_, kSection, skin::Shape::None);
    createControls();
}

CKeyAssignDlg::~CKeyAssignDlg() = default;

void CKeyAssignDlg::createControls() {
    const skin::ImageSet images = skin_.buttonImages();
    skin::CreateSkinButton(reflectLabel_, documents_, kSection, u"REFLECT_STR", images, this, true, 0);
    skin::CreateSkinButton(osdLabel_, documents_, kSection, u"OSD_STR", images, this, true, 0);
    skin::CreateSkinButton(mode_, documents_, kSection, u"BTN_MODE", images, this, false, 0);
    // Button names count from 1: slot 0 uses "BTN_CHECK_KEY_1" and "BTN_KEY_CONTENT_1".
    for (int slot = 0; slot < kInstanceEntries; ++slot) {
        const QString number = QString::number(slot + 1);
        skin::CreateSkinButton(check_[static_cast<std::size_t>(slot)], documents_, kSection,
                               QStringLiteral("BTN_CHECK_KEY_") + number, images, this, false, 0);
        skin::CreateSkinButton(content_[static_cast<std::size_t>(slot)], documents_, kSection,
                               QStringLiteral("BTN_KEY_CONTENT_") + number, images, this, false, 1);
    }
    skin::CreateSkinButton(osd_, documents_, kSection, u"BTN_OSD", images, this, false, 1);
    skin_.ReleaseOver();
    reflectLabel_.SetAccessRole(skin::AccessRole::StaticText);
    osdLabel_.SetAccessRole(skin::AccessRole::StaticText);
    mode_.SetAccessRole(skin::AccessRole::ComboBox);
    osd_.SetAccessRole(skin::AccessRole::CheckBox);
    for (skin::CBitmapBtn& check : check_) check.SetAccessRole(skin::AccessRole::CheckBox);
    for (skin::CBitmapBtn& content : content_) content.SetAccessRole(skin::AccessRole::ComboBox);
}

bool CKeyAssignDlg::event(QEvent* event) {
    return platform::dispatchMessage(*this, kMessages, event) || QWidget::event(event);
}

void CKeyAssignDlg::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, skin_.normal); }

void CKeyAssignDlg::setKeyboard(CKeyboardDlg* keyboard) {
    if (keyboard == keyboard_) return;
    keyboard_ = keyboard;
    if (keyboard == nullptr) return;
    for (int i = 0; i < kKeyCount; ++i) {
        skin::CBitmapBtnEx& key = keyboard->key(i);
        // Only assignable keys can be clicked. Any light level left on a key is cleared so the
        // picture shows no effect preview.
        key.setEnabled(IsAssignableKey(i));
        if (key.lightLevel != 0) {
            key.lightLevel = 0;
            key.update();
        }
    }
    Refresh();
}

void CKeyAssignDlg::Rebind(ConfigRecord* record, GroupBlock* group, InstanceRows instances, int editedRow,
                           bool force) {
    // The hot-key area shows the row that edits go to, also when only the row
    // changed: the main window rebinds with the next profile's row after
    // another row was picked from the profile list.
    const bool rowChanged = instances != instances_ || editedRow != editedRow_;
    // The record and the rows are always taken, even when nothing else is refreshed.
    record_ = record;
    instances_ = instances;
    editedRow_ = editedRow;
    // A new group, or `force`, repaints everything. A change of row alone redraws just the hot-key
    // area.
    if (group != group_ || force) {
        group_ = group;
        Refresh();
    } else if (rowChanged) {
        refreshHotKeys();
    }
}

void CKeyAssignDlg::SetGameMode(bool gameMode) {
    if (gameMode == gameMode_) return;
    gameMode_ = gameMode;
    Refresh();
}

void CKeyAssignDlg::Refresh() {
    // Without a record, the OSD check keeps its last state.
    if (record_ != nullptr) setChecked(osd_, record_->osdEnabled != 0);
    if (keyboard_ && group_ != nullptr) {
        for (int i = 0; i < kKeyCount; ++i) showKey(i);
    }
    refreshHotKeys();
}

void CKeyAssignDlg::showKey(int index) {
    // Needs both `group_` and the keyboard. A key is shown checked only in game mode and only when
    // it is remapped. Its tooltip names the shown code's key.
    const ShownKey shown = ShowKey(group_->buttonInfo[index], index, gameMode_);
    skin::CBitmapBtnEx& key = keyboard_->key(index);
    setChecked(key, gameMode_ && shown.changed);
    key.SetTooltip(QString::fromStdU16String(keyNames_->keyName(virtualKeyFromUsage(shown.code))));
}

void CKeyAssignDlg::refreshHotKeys() {
    // The hot-key controls are enabled only when the record's `keyboardMode` is nonzero. Without
    // rows, the buttons keep their previous checks and texts.
    const bool enabled = record_ != nullptr && record_->keyboardMode != 0;
    mode_.setEnabled(enabled);
    // The caption is the edited row's profile name: row 2 shows `kDisplayProfile1 + 2`.
    mode_.SetText(skin::DisplayName(documents_, kDisplayProfile1 + editedRow_), kModeMargin);
    for (int slot = 0; slot < kInstanceEntries; ++slot) {
        skin::CBitmapBtn& check = check_[static_cast<std::size_t>(slot)];
        skin::CBitmapBtn& content = content_[static_cast<std::size_t>(slot)];
        check.setEnabled(enabled);
        content.setEnabled(enabled);
        if (instances_ == nullptr) continue;
        const InstanceEntry& entry = instances_[editedRow_][slot];
        setChecked(check, entry.enabled != 0);
        content.SetText(skin::DisplayName(documents_, displayCodeOfModifier(entry.modifier)), 0);
    }
}

std::int64_t CKeyAssignDlg::onKeyClicked(const platform::Message& message) {
    const std::int64_t index = message.wParam;
    // Clicks outside game mode, with no group, or with an index outside 0 to kKeyCount − 1 are
    // ignored.
    if (!gameMode_ || group_ == nullptr || index < 0 || index >= kKeyCount) return 0;
    editKey(static_cast<int>(index));
    return 0;
}

// The remap goes to the group whose key was clicked, even when the keyboard
// switched profiles while the dialog was open.
void CKeyAssignDlg::editKey(int index) {
    GroupBlock* group = group_;
    CSwitchKeyDlg dialog(documents_, *keyNames_, group->buttonInfo[index], defaultKeyCode(index), this);
    // Any result other than `kOk` leaves the key unchanged.
    if (dialog.exec() != CSwitchKeyDlg::kOk) return;
    group->buttonInfo[index] = StoredKeyCode(dialog.chosenCode(), index);
    // The picture is repainted only when the edited group is still the one shown.
    if (group == group_ && keyboard_) showKey(index);
}

std::int64_t CKeyAssignDlg::onCommand(const platform::Message& message) {
    menus_.close();
    if (message.wParam == msg::kRightButton) return 0;
    const std::int64_t from = message.lParam;
    if (from == platform::handleOf(&mode_)) {
        if (record_ != nullptr)
            OpenListBelow(menus_, documents_, *this, mode_, QStringLiteral("KA_ProfileList"),
                          OtherProfileCodes(record_->groupId), kProfileListLook);
        return 0;
    }
    if (from == platform::handleOf(&osd_)) {
        // The record gets the button's checked state as 1 or 0.
        if (record_ != nullptr) record_->osdEnabled = osd_.checked ? 1 : 0;
        return 0;
    }
    for (int slot = 0; slot < kInstanceEntries; ++slot) {
        if (from == platform::handleOf(&content_[static_cast<std::size_t>(slot)])) {
            // The slot is remembered so the later menu choice knows which entry to change.
            openSlot_ = slot;
            OpenListBelow(menus_, documents_, *this, content_[static_cast<std::size_t>(slot)],
                          QStringLiteral("KA_INSTKEY"), kModifierCodes, kModifierListLook);
            return 0;
        }
        if (from == platform::handleOf(&check_[static_cast<std::size_t>(slot)])) {
            toggleSlot(slot);
            return 0;
        }
    }
    return 0;
}

// Writes the new state first, then tests every row. On a clash the button and the entry go back to
// the old state before the warning appears.
void CKeyAssignDlg::toggleSlot(int slot) {
    if (instances_ == nullptr) return;
    skin::CBitmapBtn& check = check_[static_cast<std::size_t>(slot)];
    InstanceEntry& entry = instances_[editedRow_][slot];
    entry.enabled = check.checked ? 1 : 0;
    if (!instanceConflict(instances_)) return;
    setChecked(check, !check.checked);
    entry.enabled = check.checked ? 1 : 0;
    showConflictWarning();
}

std::int64_t CKeyAssignDlg::onMenuChoice(const platform::Message& message) {
    menus_.close();
    // Picking a profile changes only which row is edited, not the record's group. Modifier codes
    // are recognised by the range of `kModifierCodes`.
    const int id = msg::highWord(message.lParam);
    if (id >= kDisplayProfile1 && id < kDisplayProfile1 + kGroupCount) {
        editedRow_ = id - kDisplayProfile1;
        refreshHotKeys();
    } else if (id >= kModifierCodes.front() && id <= kModifierCodes.back()) {
        chooseModifier(id);
    }
    return 0;
}

void CKeyAssignDlg::chooseModifier(int code) {
    // A choice with no rows or no valid open slot is dropped.
    if (instances_ == nullptr || openSlot_ < 0 || openSlot_ >= kInstanceEntries) return;
    InstanceEntry (&row)[kInstanceEntries] = instances_[editedRow_];
    // The whole row is copied so that a clashing modifier can be undone exactly.
    InstanceEntry kept[kInstanceEntries];
    std::copy(std::begin(row), std::end(row), kept);
    row[openSlot_].modifier = static_cast<std::uint8_t>(modifierOfDisplayCode(code));
    if (instanceConflict(instances_)) {
        std::copy(std::begin(kept), std::end(kept), row);
        showConflictWarning();
        return;
    }
    // The caption changes only when the new modifier was kept.
    content_[static_cast<std::size_t>(openSlot_)].SetText(skin::DisplayName(documents_, code), 0);
}

// The warning reuses the load-finish box as a plain modal message. Its text comes from the
// "WARN_TEXT" section.
void CKeyAssignDlg::showConflictWarning() {
    CLoadFinishDlg box(documents_, this);
    box.SetText(documents_.string(u"WARN_TEXT", u"STR_SAME_INSTANCE"));
    box.exec();
}

}  // namespace zr::config
