/*
 * A skinned message box that also serves as the progress window. Its messages arrive as events:
 * `event` looks each one up in `kMessages` and passes the rest to QDialog. The constructor builds
 * both backgrounds and the OK button from the "LOAD_FINISH_DLG" section. `SetLoading` switches
 * between the loading look (a progress child, the "LOADING_DLG" background and the load prompt)
 * and the finished look with the OK button. `eventFilter` watches that child, so a picture that
 * closes by itself ends the loading state as well.
 */
#include "config/load_finish_dlg.hpp"

#include "config/skin/caption_table.hpp"
#include "config/skin/captions.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"
#include "config/skin/skin_fonts.hpp"
#include "config/skin/skin_image.hpp"
#include "config/skin/skin_accessible.hpp"
#include "config/window_placement.hpp"
#include "core/names.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zr::config {
namespace {

constexpr QStringView kSection = u"LOAD_FINISH_DLG";
const QPoint kProgressPlace(15, 100);
// Handed to each progress picture when it is made; the picture's origin within the box is
// `kProgressPlace`.
constexpr float kProgressSeconds = 60.0f;

}  // namespace

// A message whose type is not listed here is not handled by this table and goes on to
// QDialog::event.
const platform::MessageHandler<CLoadFinishDlg> CLoadFinishDlg::kMessages[3] = {
    {msg::kCommand, &CLoadFinishDlg::onCommand},
    {msg::kClose, &CLoadFinishDlg::onClose},
    {msg::kProgress, &CLoadFinishDlg::onProgress},
};

CLoadFinishDlg::CLoadFinishDlg(const skin::SkinDocuments& documents, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      documents_(documents),
      title_(static_cast<QWidget&>(*this), names::kTitleProgress) {
    skin_ = skin::SkinWindow(*this, documents_, kSection);
    // Both backgrounds are the one picture; the over one only gains the glowing caption.
    skin_.over = skin_.normal;
    // The loading background comes from another section ("LOADING_DLG"). `paintEvent` draws it in
    // place of `skin_.normal` while `loading_` is set.
    skin::LoadSkinImage(documents_.picturePath(u"LOADING_DLG", u"MAIN_NORMAL"), loadingBackground_);
    skin::ClearOutsideShape(loadingBackground_, *this);
    paintCaptions();

    skin::CreateSkinButton(ok_, documents_, kSection, u"BUTTON_OK", skin_.buttonImages(), this);
    ok_.pressShift = true;
    CentreOnParent(*this);
}

CLoadFinishDlg::~CLoadFinishDlg() = default;

void CLoadFinishDlg::paintCaptions() {
    const skin::CaptionRule ok{QStringLiteral("BUTTON_OK"), 0, 0, true, skin::GlowCaptionSize(documents_)};
    skin::PaintCaptionTable(skin_.normal, skin_.over, documents_, kSection, {&ok, 1});
    // With no over picture (its image failed to load), the switch-key caption is left out rather
    // than painted on a null image.
    if (skin_.over.isNull()) return;
    QPainter painter(&skin_.over);
    skin::DrawCaption(painter, Qt::white, skin::PlainCaptionFont(documents_), documents_, kSection, u"STR_SWITCH_KEY",
                      skin::kAlignCentre);
}

bool CLoadFinishDlg::event(QEvent* event) {
    return platform::dispatchMessage(*this, kMessages, event) || QDialog::event(event);
}

void CLoadFinishDlg::SetText(const QString& text) {
    text_ = text;
    // A box is read by its message: its title names it to the other programs only.
    setAccessibleName(skin::SpokenText(text));
    update();
}

void CLoadFinishDlg::SetLoading(bool on) {
    loading_ = on;
    if (on) {
        showProgress();
        ok_.hide();
    } else {
        if (progress_) progress_->Update(4, 100);
        ok_.show();
    }
    update();
}

void CLoadFinishDlg::showProgress() {
    // While the picture lives, a repeated `SetLoading(true)` reuses it. Because `progress_` is a
    // QPointer, a deleted picture reads as null and a new one is made.
    if (progress_) return;
    progress_ = new CPorgressDlg(documents_, this, kProgressSeconds);
    progress_->move(kProgressPlace);
    // Without this filter, the box would not learn that the picture closed itself and would keep
    // its OK button hidden.
    progress_->installEventFilter(this);
    progress_->show();
}

// A picture that ran to its end by itself means the service has gone quiet
// (it stopped, or never answers): the box then offers its OK button, since
// nothing else would ever end it.
bool CLoadFinishDlg::eventFilter(QObject* watched, QEvent* event) {
    // The event is still passed on, so the picture closes either way. Once loading is off, a later
    // close changes nothing.
    if (watched == progress_ && event->type() == QEvent::Close && loading_) SetLoading(false);
    return QDialog::eventFilter(watched, event);
}

std::int64_t CLoadFinishDlg::onCommand(const platform::Message& message) {
    // A click counts only when it comes from `ok_` and is a button click. While loading, even a
    // click that reaches the hidden button is dropped.
    if (message.lParam == platform::handleOf(&ok_) && message.wParam == msg::kButtonClicked && !loading_) accept();
    return 0;
}

std::int64_t CLoadFinishDlg::onClose(const platform::Message&) {
    reject();
    return 0;
}

std::int64_t CLoadFinishDlg::onProgress(const platform::Message& message) {
    // The service's two parameters are forwarded unchanged. The message is reported handled (1)
    // even when no picture exists yet.
    if (progress_) platform::sendMessage(progress_, msg::kProgress, message.wParam, message.lParam);
    return 1;
}

void CLoadFinishDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The loading state picks both the background and the prompt: the loading picture with
    // "STR_LOAD_PROMPT" aligned near, or the normal picture with "STR_PROMPT" centred.
    painter.drawImage(0, 0, loading_ ? loadingBackground_ : skin_.normal);
    skin::DrawTextInEntry(painter, Qt::white, skin::PlainCaptionFont(documents_), text_, documents_, kSection,
                          loading_ ? u"STR_LOAD_PROMPT" : u"STR_PROMPT",
                          loading_ ? skin::kAlignNear : skin::kAlignCentre);
}

void CLoadFinishDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) DragByBackground(*this);
}

// While loading only the device service ends the box, by its WM_CLOSE.
void CLoadFinishDlg::keyPressEvent(QKeyEvent* event) {
    // Outside loading, QDialog's own handling applies, where Escape rejects the box.
    if (loading_ && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zr::config
