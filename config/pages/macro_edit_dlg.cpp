/*
 * Runs the macro editor dialog over one macro slot. MacroRecorder holds the events, and the list
 * box shows one line per event. Every change goes to the recorder first, and the lines it reports
 * back are then rebuilt. Commands, keystrokes from the hook, line double-clicks, popup answers and
 * close requests arrive as platform messages through kMessages. A recording starts and stops the
 * key capture and, when the library exports them, the hook functions, in a fixed order. The delay
 * popup and the rename editor answer through kPopupDone, which is matched by the sender's handle.
 */
#include "config/pages/macro_edit_dlg.hpp"

#include "config/capture_note.hpp"
#include "config/keystroke.hpp"
#include "config/pages/macro_slot_text.hpp"
#include "config/pages/switch_key_dlg.hpp"
#include "config/skin/button_entry.hpp"
#include "config/skin/caption_table.hpp"
#include "config/skin/captions.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"
#include "config/skin/skin_fonts.hpp"
#include "config/skin/tab_order.hpp"
#include "config/window_placement.hpp"
#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "pawl/pawl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zr::config {
namespace {

constexpr QStringView kSection = u"MACRO_EDIT_DLG";
constexpr int kRecordMargin = 30;
// The delay popup opens this far right of the line's left edge, over the delay column.
constexpr int kDelayPopupOffset = 125;
constexpr int kNameLimit = 8;
// Pause/Break: the key that stops a recording.
constexpr int kStopVirtualKey = 0x13;

constexpr QStringView kLabels[] = {u"STR_KEY", u"STR_DELAY_TIME", u"STR_CHECK_TIME", u"STR_CHECK_ONE_TIME",
                                   u"STR_CHECK_PRESS_RUN", u"STR_CHECK_CLICK_RUN"};
constexpr QStringView kCaptionedButtons[] = {u"BUTTON_DELETE", u"BUTTON_APPLY", u"BUTTON_OK", u"BUTTON_CANCEL",
                                             u"BUTTON_RESET"};
constexpr QStringView kModeKeys[] = {u"BUTTON_CHECK_ONE_TIME", u"BUTTON_CHECK_PRESS_RUN", u"BUTTON_CHECK_CLICK_RUN"};

}  // namespace

const platform::MessageHandler<CMacroEditDlg> CMacroEditDlg::kMessages[5] = {
    {msg::kCommand, &CMacroEditDlg::onCommand},
    {pawl::kKeystroke, &CMacroEditDlg::onKeystroke},
    {msg::kMacroLineDoubleClick, &CMacroEditDlg::onLineDoubleClick},
    {msg::kPopupDone, &CMacroEditDlg::onPopupDone},
    {msg::kClose, &CMacroEditDlg::onClose},
};

CMacroEditDlg::CMacroEditDlg(MacroSlot& slot, const MacroEditorContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      slot_(slot),
      context_(context),
      title_(std::make_unique<platform::WindowTitle>(static_cast<QWidget&>(*this), names::kTitleMacro)),
      recorder_(slot, context.clock),
      list_(this, context.documents.programFolder),
      keys_(*this),
      hook_(context.documents.programFolder) {
    // The captions are painted onto the skin backgrounds here, so the skin must be loaded before
    // paintCaptions runs.
    skin_ = skin::SkinWindow(*this, context_.documents, kSection);
    setAccessibleName(context_.documents.string(kSection, u"STR_NAME"));
    paintCaptions();
    createControls();
    // Check-time starts on, which agrees with resetSlot.
    checkTime_.checked = true;
    CentreOnParent(*this);
    showNameAndMode();
    loadList();
    // The popup is parented to the dialog, which is also the owner that gets its kPopupDone.
    delayPopup_ = std::make_unique<CMacroDelayEdit>(context_.documents, this);
    skin::ArrangeTabOrder(*this);
    // Without a hook the keys never come as keystrokes; Pause still stops.
    keys_.onPress = [this](const QKeyEvent& key) {
        if (key.key() == Qt::Key_Pause) stopRecordingByKey();
    };
}

// The lambda keeps references, so documents and keyNames must outlive every chooser made here. The
// chooser gives back a code only when the dialog ends with OK.
KeyChooser SwitchKeyChooser(const skin::SkinDocuments& documents, KeyNames& keyNames) {
    return [&documents, &keyNames](std::uint8_t current, QWidget* parent) -> std::optional<std::uint8_t> {
        CSwitchKeyDlg dialog(documents, keyNames, current, CSwitchKeyDlg::kNoDefault, parent);
        if (dialog.exec() != CSwitchKeyDlg::kOk) return std::nullopt;
        return dialog.chosenCode();
    };
}

// A recording still running when the dialog goes stops here, and a
// switch-key dialog it opened goes with it.
CMacroEditDlg::~CMacroEditDlg() {
    // A switch-key dialog opened by changeKey is found by its window title and told to close.
    if (platform::titlePresent(names::kTitleSwitch)) platform::post(names::kTitleSwitch, msg::kClose);
    closeNameEditor();
    keys_.stop();
    hook_.release();
}

void CMacroEditDlg::paintCaptions() {
    const skin::SkinDocuments& documents = context_.documents;
    std::vector<skin::CaptionRule> rules;
    for (const QStringView key : kCaptionedButtons) rules.push_back({key.toString()});
    // The button captions are painted into both the normal and the hover backgrounds, so they stay
    // visible while the mouse is over a button.
    skin::PaintCaptionTable(skin_.normal, skin_.over, documents, kSection, rules);
    const QFont font = skin::PlainCaptionFont(documents, 2);
    for (QImage* background : {&skin_.normal, &skin_.over}) {
        // A skin without this picture is skipped rather than painted into.
        if (background->isNull()) continue;
        QPainter painter(background);
        for (const QStringView key : kLabels)
            skin::DrawCaption(painter, Qt::white, font, documents, kSection, key, skin::kAlignNear);
    }
}

void CMacroEditDlg::createControls() {
    const skin::SkinDocuments& documents = context_.documents;
    const skin::ImageSet images = skin_.buttonImages();
    const auto create = [&](skin::CBitmapBtn& button, QStringView key) {
        skin::CreateSkinButton(button, documents, kSection, key, images, this);
        button.setObjectName(key.toString());
        button.pressShift = true;
    };
    create(apply_, u"BUTTON_APPLY");
    create(ok_, u"BUTTON_OK");
    create(cancel_, u"BUTTON_CANCEL");
    create(reset_, u"BUTTON_RESET");
    create(name_, u"BUTTON_NAME");
    create(record_, u"BUTTON_RECORD");
    create(checkTime_, u"BUTTON_CHECK_TIME");
    // modes_ and kModeKeys both hold three entries, so each mode button gets the key at its index.
    for (std::size_t i = 0; i < modes_.size(); ++i) create(modes_[i], kModeKeys[i]);
    create(delete_, u"BUTTON_DELETE");
    record_.SetTooltip(documents.string(kSection, u"STR_RECORD_KEYS"));
    record_.toggle = true;
    checkTime_.toggle = true;
    // The three mode buttons form one radio group, so checking one unchecks the others.
    for (skin::CBitmapBtn& mode : modes_) mode.JoinRadioGroup(&modes_);
    name_.textAlign = 1;
    record_.textAlign = 0;
    setRecordCaption(false);

    list_.setGeometry(skin::ParseButtonEntry(documents.button(kSection, u"LIST_MACRO")).rect());
    // While recording no key reaches the list: the dialog holds them all for the hook.
    list_.keysAllowed = true;
    list_.show();
}

// Searches by the object name that createControls gave each button; a key that matches none gives
// the Apply button.
skin::CBitmapBtn& CMacroEditDlg::control(QStringView key) {
    for (skin::CBitmapBtn* button : {&apply_, &ok_, &cancel_, &reset_, &name_, &record_, &checkTime_, &modes_[0],
                                     &modes_[1], &modes_[2], &delete_})
        if (button->objectName() == key) return *button;
    return apply_;
}

void CMacroEditDlg::setRecordCaption(bool recording) {
    record_.SetText(context_.documents.string(kSection, recording ? u"BUTTON_STOP" : u"BUTTON_RECORD"), kRecordMargin,
                    true);
}

void CMacroEditDlg::showCaptureNote() {
    // The note is worked out and painted only once; later recordings reuse it.
    if (!captureNote_.isEmpty()) return;
    captureNote_ = CaptureNote(context_.documents, hook_);
    if (captureNote_.isEmpty()) return;
    setAccessibleDescription(captureNote_);
    if (skin_.normal.isNull()) return;
    QPainter painter(&skin_.normal);
    // The note is drawn only into the normal background, the one paintEvent shows.
    skin::DrawTextInEntry(painter, Qt::white, skin::PlainCaptionFont(context_.documents), captureNote_,
                          context_.documents, kSection, u"STR_CAPTURE_NOTE", skin::kAlignNear);
    update();
}

void CMacroEditDlg::showNameAndMode() {
    for (std::size_t i = 0; i < modes_.size(); ++i) {
        skin::CBitmapBtn& mode = modes_[i];
        // The slot's repeatMode is the index of the checked mode button; only buttons whose state
        // changes are repainted.
        const bool on = slot_.repeatMode == i;
        if (mode.checked == on) continue;
        mode.checked = on;
        mode.update();
    }
    const QString name = MacroSlotName(slot_);
    name_.SetText(name.isEmpty() ? context_.documents.string(kSection, u"BUTTON_NAME") : name, 0, true);
}

QString CMacroEditDlg::lineText(int index) const {
    const MacroEvent& event = recorder_.event(index);
    // Without an event namer the key column stays empty.
    return CMacroListBox::LineText(context_.eventName ? context_.eventName(event) : QString(), event.delay);
}

void CMacroEditDlg::loadList() {
    list_.clear();
    recorder_.load();
    for (int i = 0; i < recorder_.count(); ++i) {
        list_.AddString(lineText(i));
        describeLine(i);
    }
}

// The arrow of a line says press or release; the line is read as
// "key, press or release, delay in ms".
void CMacroEditDlg::describeLine(int index) {
    const MacroEvent& event = recorder_.event(index);
    list_.SetItemData(index, CMacroListBox::IconOf(event));
    QListWidgetItem* line = list_.item(index);
    if (line == nullptr) return;
    const skin::SkinDocuments& documents = context_.documents;
    const QString name = context_.eventName ? context_.eventName(event) : QString();
    const QString action = documents.string(kSection, event.action == 0 ? u"STR_PRESS" : u"STR_RELEASE");
    // The delay is stored in 10 ms units; a stored 25 is read out as 250 ms.
    const QString delay = documents.string(kSection, u"STR_DELAY_MS").arg(int{event.delay} * 10);
    line->setData(Qt::AccessibleTextRole, QStringLiteral("%1, %2, %3").arg(name.trimmed(), action, delay));
}

void CMacroEditDlg::rebuildLine(int index) {
    QListWidgetItem* line = list_.item(index);
    // A line the list has no item for, or the recorder no event for, is left alone.
    if (line == nullptr || index >= recorder_.count()) return;
    line->setText(lineText(index));
    describeLine(index);
}

bool CMacroEditDlg::event(QEvent* event) {
    return platform::dispatchMessage(*this, kMessages, event) || QDialog::event(event);
}

std::int64_t CMacroEditDlg::onCommand(const platform::Message& message) {
    const std::int64_t from = message.lParam;
    // Toggle buttons report on release, after their checked state has flipped, so the handlers
    // read the new state.
    if (message.wParam == msg::kToggleReleased) {
        if (from == platform::handleOf(&record_)) {
            toggleRecording();
        } else if (from == platform::handleOf(&checkTime_)) {
            recorder_.recordPauses = checkTime_.checked;
            // The recorder's time base is cleared whenever timing is switched, and the new setting
            // applies from the next keystroke.
            recorder_.clearTimeBase();
        }
        return 0;
    }
    if (message.wParam != msg::kButtonClicked) return 0;
    if (from == platform::handleOf(&ok_)) {
        accept();
    } else if (from == platform::handleOf(&cancel_)) {
        reject();
    } else if (from == platform::handleOf(&reset_)) {
        resetSlot();
    } else if (from == platform::handleOf(&delete_)) {
        deleteSelected();
    } else if (from == platform::handleOf(&name_)) {
        openNameEditor();
    } else {
        std::array<skin::CBitmapBtn*, 3> group{&modes_[0], &modes_[1], &modes_[2]};
        // A negative result means the sender is none of the mode buttons, and the slot is left as
        // it is.
        const int mode = skin::SelectInGroup(from, group);
        if (mode >= 0) slot_.repeatMode = static_cast<std::uint8_t>(mode);
    }
    return 0;
}

void CMacroEditDlg::toggleRecording() {
    setRecordCaption(record_.checked);
    if (record_.checked) {
        // The start order is recorder, list, pressed-key set, key capture, then the hook install
        // and enable. Each hook function is called only if the library exports it.
        recorder_.start();
        list_.clear();
        pressed_.reset();
        keys_.start();
        if (hook_.installhook != nullptr) hook_.installhook(this);
        if (hook_.enablehook != nullptr) hook_.enablehook(1);
        showCaptureNote();
        return;
    }
    // Capture stops before the recorder does, so no key arrives at a stopped recorder. The hook is
    // disabled before it is removed.
    keys_.stop();
    recorder_.stop();
    if (recorder_.count() == 0) list_.clear();
    if (hook_.enablehook != nullptr) hook_.enablehook(0);
    if (hook_.removehook != nullptr) hook_.removehook();
}

void CMacroEditDlg::stopRecordingByKey() {
    if (!record_.checked) return;
    // The button is unchecked by hand, as a click would do, and then the shared toggle path runs.
    // The guard above keeps a second stop key from running it twice.
    record_.checked = false;
    record_.update();
    toggleRecording();
}

std::int64_t CMacroEditDlg::onKeystroke(const platform::Message& message) {
    // Keystrokes still queued when recording stopped are not part of the macro.
    if (!record_.checked) return 0;
    if (!IsMouseMessage(message.wParam)) {
        // Only the low byte of the keystroke's key field is the virtual key indexed in pressed_.
        const int virtualKey = KeystrokeVirtualKey(message.wParam) & 0xFF;
        if (virtualKey == kStopVirtualKey) {
            // Pause stops on its press, and its release is swallowed, so it never shows in the
            // macro.
            if (!IsKeyRelease(message.lParam)) stopRecordingByKey();
            return 0;
        }
        // A release is dropped unless its press came during this recording. Mouse events skip this
        // check.
        if (IsKeyRelease(message.lParam) && !pressed_.test(static_cast<std::size_t>(virtualKey))) return 0;
        if (!IsKeyRelease(message.lParam)) pressed_.set(static_cast<std::size_t>(virtualKey));
    }
    // The recorder places the event relative to the selected line. When it also changes another
    // line, that line is rebuilt before the new line is inserted at the index it reports.
    const auto placed = recorder_.keystroke(message.wParam, message.lParam, list_.GetCurSel());
    if (!placed) return 0;
    if (placed->rebuilt >= 0) rebuildLine(placed->rebuilt);
    list_.insertItem(placed->index, lineText(placed->index));
    describeLine(placed->index);
    list_.SetCurSel(placed->index);
    list_.scrollToItem(list_.item(placed->index));
    return 0;
}

void CMacroEditDlg::deleteSelected() {
    const auto deletion = recorder_.remove(list_.GetCurSel());
    if (!deletion) return;
    // takeItem gives the item to the caller, so it is deleted here. A paired press or release goes
    // too when the recorder removed one.
    delete list_.takeItem(deletion->removed);
    if (deletion->partnerRemoved >= 0) delete list_.takeItem(deletion->partnerRemoved);
    list_.SetCurSel(deletion->selection);
}

void CMacroEditDlg::resetSlot() {
    recorder_.reset();
    list_.clear();
    checkTime_.checked = true;
    checkTime_.update();
    // resetSlot puts the check-time button and recordPauses back to on together, as at
    // construction.
    recorder_.recordPauses = true;
    setRecordCaption(false);
    showNameAndMode();
}

std::int64_t CMacroEditDlg::onLineDoubleClick(const platform::Message& message) {
    if (record_.checked) return 0;
    const int line = static_cast<int>(message.wParam);
    // The line index comes from the message; one the recorder doesn't hold is ignored.
    if (line < 0 || line >= recorder_.count()) return 0;
    // lParam is 1 for the delay column (a double-click right of the column border, or F2) and 0
    // for the key column (a double-click, or Enter).
    if (message.lParam == 1)
        editDelay(line);
    else
        changeKey(line);
    return 0;
}

void CMacroEditDlg::editDelay(int line) {
    delayLine_ = line;
    list_.SetCurSel(line);
    // The popup edits milliseconds, so the stored 10 ms units are multiplied by 10.
    delayPopup_->SetValue(int{recorder_.event(line).delay} * 10);
    const QRect rect = list_.GetItemRect(line);
    // The item rectangle is in viewport coordinates and is mapped to the screen, because the popup
    // is a top-level window.
    delayPopup_->ShowAt(list_.viewport()->mapToGlobal(rect.topLeft()) + QPoint(kDelayPopupOffset, 0));
}

void CMacroEditDlg::changeKey(int line) {
    if (!context_.chooseKey) return;
    const auto chosen = context_.chooseKey(recorder_.event(line).key, this);
    if (!chosen) return;
    // Changing a press also changes its matching release, or the other way round; the recorder
    // returns that other line, or a negative value when there is none.
    const int partner = recorder_.changeKey(line, *chosen);
    if (partner >= 0) rebuildLine(partner);
    rebuildLine(line);
    list_.SetCurSel(line);
}

void CMacroEditDlg::openNameEditor() {
    // Only one rename editor exists at a time.
    closeNameEditor();
    auto* editor = new CRename(this);  // owned by the dialog as Qt parent until its answer comes
    editor->limit = kNameLimit;
    // The editor is placed in screen coordinates exactly over the name button.
    editor->setGeometry(QRect(name_.mapToGlobal(QPoint(0, 0)), name_.size()));
    editor->text = name_.GetText();
    editor->show();
    editor->beginEdit();
    nameEditor_ = editor;
}

void CMacroEditDlg::closeNameEditor() {
    if (CRename* editor = nameEditor_.data()) {
        // The pointer is cleared before the editor is hidden and queued for deletion, so
        // onPopupDone no longer matches its handle.
        nameEditor_ = nullptr;
        editor->hide();
        editor->deleteLater();
    }
}

std::int64_t CMacroEditDlg::onPopupDone(const platform::Message& message) {
    if (message.wParam == platform::handleOf(delayPopup_.get())) {
        // The value goes to delayLine_, the line chosen when the popup opened.
        recorder_.setDelay(delayLine_, delayPopup_->value());
        rebuildLine(delayLine_);
        list_.SetCurSel(delayLine_);
    } else if (nameEditor_ && message.wParam == platform::handleOf(nameEditor_.data())) {
        // An lParam of -1 is the editor's cancel, and the name stays unchanged.
        if (message.lParam != -1) {
            SetMacroSlotName(slot_, nameEditor_->text);
            showNameAndMode();
        }
        closeNameEditor();
    }
    return 0;
}

std::int64_t CMacroEditDlg::onClose(const platform::Message&) {
    reject();
    return 0;
}

void CMacroEditDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, skin_.normal);
}

void CMacroEditDlg::mousePressEvent(QMouseEvent* event) {
    // The frameless dialog is dragged by a left press on its background.
    if (event->button() == Qt::LeftButton) DragByBackground(*this);
}

// While recording, keys belong to the macro: none of them closes the dialog.
void CMacroEditDlg::keyPressEvent(QKeyEvent* event) {
    if (record_.checked) {
        event->accept();
        return;
    }
    // Delete with no modifier removes the selected line; every other key gets QDialog's usual
    // handling.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        deleteSelected();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zr::config
