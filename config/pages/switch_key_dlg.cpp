/*
 * Builds the switch-key dialog from its skin section, loads the hook library, and turns hook
 * keystrokes, button commands and close requests into a chosen key code. Incoming platform
 * messages pass through event() to the three handlers in kMessages, and anything else goes on to
 * QDialog. A listening round starts in the constructor when installhook succeeds, or on a click of
 * the key field. It ends on the first release that follows a press, and each press in between
 * stores a usage code in chosen_ and refreshes the key field's caption. keys_ and the hook's
 * enable flag are switched on and off together, and the destructor stops keys_ before the library
 * is released.
 */
#include "config/pages/switch_key_dlg.hpp"

#include "config/capture_note.hpp"
#include "config/keystroke.hpp"
#include "config/skin/caption_table.hpp"
#include "config/skin/captions.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"
#include "config/skin/skin_fonts.hpp"
#include "config/skin/skin_accessible.hpp"
#include "config/skin/tab_order.hpp"
#include "config/window_placement.hpp"
#include "core/key_code_table.hpp"
#include "core/names.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zr::config {
namespace {

// The skin section from which every picture, caption and string of this dialog is read.
constexpr QStringView kSection = u"SWITCH_KEY_DLG";

}  // namespace

// Routes platform messages by id: hook keystrokes, button commands and close requests. event()
// tries this table before QDialog's own handling.
const platform::MessageHandler<CSwitchKeyDlg> CSwitchKeyDlg::kMessages[3] = {
    {pawl::kKeystroke, &CSwitchKeyDlg::onKeystroke},
    {msg::kCommand, &CSwitchKeyDlg::onCommand},
    {msg::kClose, &CSwitchKeyDlg::onClose},
};

CSwitchKeyDlg::CSwitchKeyDlg(const skin::SkinDocuments& documents, KeyNames& keyNames, std::uint8_t currentCode,
                             int defaultCode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      documents_(documents),
      keyNames_(keyNames),
      title_(static_cast<QWidget&>(*this), names::kTitleSwitch),
      chosen_(currentCode),
      opening_(currentCode),
      default_(defaultCode),
      keys_(*this),
      hook_(documents.programFolder) {
    // The skin window must exist before paintCaptions, which draws into its normal picture.
    skin_ = skin::SkinWindow(*this, documents_, kSection);
    paintCaptions();

    // All four buttons are cut from the same set of window pictures.
    const skin::ImageSet images = skin_.buttonImages();
    skin::CreateSkinButton(key_, documents_, kSection, u"BUTTON_SWITCH_KEY", images, this);
    // Its title names it to the other programs; people read the request it makes.
    setAccessibleName(skin::SpokenText(documents_.string(kSection, u"STR_SWITCH_KEY")));
    key_.purpose = documents_.string(kSection, u"STR_SWITCH_KEY");
    // OK, Cancel and Reset share one setup; with pressShift, drawFinal offsets their picture by
    // one pixel down and right while they are held.
    for (auto [button, key] : {std::pair{&ok_, u"BUTTON_OK"}, {&cancel_, u"BUTTON_CANCEL"}, {&reset_, u"BUTTON_RESET"}}) {
        skin::CreateSkinButton(*button, documents_, kSection, key, images, this);
        button->pressShift = true;
    }
    // Centred and tab-ordered only after every button has been created, so the order covers all
    // four.
    CentreOnParent(*this);
    skin::ArrangeTabOrder(*this);

    // Without a hook no key could ever arrive: the keyboard stays with the dialog.
    if (hook_.installhook != nullptr && hook_.installhook(this) != 0) startListening();
    // The note is built after the hook install has been tried, because it is computed from hook_
    // as it then stands.
    showCaptureNote();
    // Shows the opening code, or an empty field for 0, before any key arrives.
    showChosenKey();
}

// Keystroke delivery stops first; release() then disables and removes the hook and unloads the
// library, so hook_'s own destructor later finds nothing left to do.
CSwitchKeyDlg::~CSwitchKeyDlg() {
    keys_.stop();
    hook_.release();
}

// Without enablehook nothing starts, so listening() stays false and every keystroke is dropped.
// keyChosen_ is cleared so that only a release after a fresh press ends this round.
void CSwitchKeyDlg::startListening() {
    if (hook_.enablehook == nullptr) return;
    keyChosen_ = false;
    keys_.start();
    hook_.enablehook(1);
}

// Disables the hook before stopping keys_, the reverse of the start order.
void CSwitchKeyDlg::stopListening() {
    if (hook_.enablehook != nullptr) hook_.enablehook(0);
    keys_.stop();
}

void CSwitchKeyDlg::paintCaptions() {
    // Plain on both backgrounds: the buttons keep their caption as it is when
    // hovered or pressed.
    const skin::CaptionRule rules[] = {{QStringLiteral("BUTTON_OK")},
                                       {QStringLiteral("BUTTON_CANCEL")},
                                       {QStringLiteral("BUTTON_RESET")}};
    // The three button captions go into both backgrounds; the request line below goes into the
    // normal picture only.
    skin::PaintCaptionTable(skin_.normal, skin_.over, documents_, kSection, rules);
    // Without a loaded normal picture there is nothing to draw on.
    if (skin_.normal.isNull()) return;
    QPainter painter(&skin_.normal);
    skin::DrawCaption(painter, Qt::white, skin::PlainCaptionFont(documents_), documents_, kSection, u"STR_SWITCH_KEY",
                      skin::kAlignCentre);
}

void CSwitchKeyDlg::showCaptureNote() {
    captureNote_ = CaptureNote(documents_, hook_);
    // An empty note adds no description and paints nothing.
    if (captureNote_.isEmpty()) return;
    setAccessibleDescription(captureNote_);
    if (skin_.normal.isNull()) return;
    QPainter painter(&skin_.normal);
    skin::DrawTextInEntry(painter, Qt::white, skin::PlainCaptionFont(documents_), captureNote_, documents_, kSection,
                          u"STR_CAPTURE_NOTE", skin::kAlignCentre);
}

void CSwitchKeyDlg::showChosenKey() {
    // Code 0 means no key and gives an empty caption; any other code is turned into a virtual key
    // and named by keyNames_.
    const QString name =
        chosen_ == 0 ? QString() : QString::fromStdU16String(keyNames_.keyName(virtualKeyFromUsage(chosen_)));
    key_.SetText(name, 0);
    key_.update();
}

bool CSwitchKeyDlg::event(QEvent* event) {
    return platform::dispatchMessage(*this, kMessages, event) || QDialog::event(event);
}

// Repeated messages are dropped: a held key sends the same wParam and lParam again, so only the
// first of a run counts. Example: three identical repeats give one press; the release that follows
// differs in lParam and still passes.
std::int64_t CSwitchKeyDlg::onKeystroke(const platform::Message& message) {
    const std::int64_t w = message.wParam;
    const std::int64_t l = message.lParam;
    if (!listening() || (w == lastWParam_ && l == lastLParam_)) return 0;
    // The pair is recorded before the mouse test, so a mouse message also breaks a run of repeats.
    lastWParam_ = w;
    lastLParam_ = l;
    if (IsMouseMessage(w)) return 0;
    // A press stores the key and keeps listening, so a later press replaces it; only a release
    // ends the round.
    if (!IsKeyRelease(l)) {
        chosen_ = usageFromVirtualKey(KeystrokeVirtualKey(w));
        keyChosen_ = true;
        showChosenKey();
    } else if (keyChosen_) {
        // The release of the key that opened the listening (Space on the field) is no answer.
        stopListening();
    }
    return 0;
}

// Only button clicks are handled, and lParam names the button by its handle.
std::int64_t CSwitchKeyDlg::onCommand(const platform::Message& message) {
    if (message.wParam != msg::kButtonClicked) return 0;
    if (message.lParam == platform::handleOf(&key_)) {
        // Clicking the key field opens a new listening round.
        startListening();
    } else if (message.lParam == platform::handleOf(&ok_)) {
        done(kOk);
    } else if (message.lParam == platform::handleOf(&cancel_)) {
        done(kCancel);
    } else if (message.lParam == platform::handleOf(&reset_)) {
        // Reset goes to default_, or back to the opening code when there is none. Example: opening
        // 30 with kNoDefault gives 30; a default of 40 gives 40.
        chosen_ = static_cast<std::uint8_t>(default_ == kNoDefault ? opening_ : default_);
        showChosenKey();
    }
    return 0;
}

std::int64_t CSwitchKeyDlg::onClose(const platform::Message&) {
    // A close message ends the dialog just as Cancel does.
    done(kCancel);
    return 0;
}

void CSwitchKeyDlg::reject() { done(kCancel); }

void CSwitchKeyDlg::paintEvent(QPaintEvent*) {
    // The whole dialog is the skin's normal picture, with captions and the note already painted
    // into it.
    QPainter painter(this);
    painter.drawImage(0, 0, skin_.normal);
}

void CSwitchKeyDlg::mousePressEvent(QMouseEvent* event) {
    // A left press on the background drags the frameless window.
    if (event->button() == Qt::LeftButton) DragByBackground(*this);
}

// Escape cancels; Enter ends nothing by itself: it presses the focused button.
void CSwitchKeyDlg::keyPressEvent(QKeyEvent* event) {
    // Escape with no modifier rejects. Every other key is accepted here and never reaches
    // QDialog::keyPressEvent, so QDialog's own Enter and Escape handling does not run.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    event->accept();
}

}  // namespace zr::config
