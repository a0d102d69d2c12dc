/*
 * A skinned OK/Cancel confirmation box built from the "LOAD_READ_DLG" section. The constructor
 * paints the glowing button captions onto the over background and the prompt onto the normal one,
 * then creates the two buttons. Button clicks reach `onCommand` through `kMessages` and end the
 * modal run with Accepted or Rejected.
 */
#include "config/load_ready_dlg.hpp"

#include "config/skin/caption_table.hpp"
#include "config/skin/captions.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"
#include "config/skin/skin_fonts.hpp"
#include "config/window_placement.hpp"

#include <QMouseEvent>
#include <QPainter>

namespace zr::config {
namespace {

constexpr QStringView kSection = u"LOAD_READ_DLG";

}  // namespace

const platform::MessageHandler<CLoadReadyDlg> CLoadReadyDlg::kMessages[1] = {
    {msg::kCommand, &CLoadReadyDlg::onCommand},
};

CLoadReadyDlg::CLoadReadyDlg(const skin::SkinDocuments& documents, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    skin_ = skin::SkinWindow(*this, documents, kSection);
    // Both backgrounds are the one picture; the over one only gains the glowing captions.
    skin_.over = skin_.normal;
    paintCaptions(documents);

    // The two buttons share one set of images, fetched once.
    const skin::ImageSet images = skin_.buttonImages();
    skin::CreateSkinButton(ok_, documents, kSection, u"BUTTON_OK", images, this);
    skin::CreateSkinButton(cancel_, documents, kSection, u"BUTTON_CANCEL", images, this);
    ok_.pressShift = true;
    cancel_.pressShift = true;
    CentreOnParent(*this);
}

CLoadReadyDlg::~CLoadReadyDlg() = default;

void CLoadReadyDlg::paintCaptions(const skin::SkinDocuments& documents) {
    const int glow = skin::GlowCaptionSize(documents);
    const skin::CaptionRule rules[] = {{QStringLiteral("BUTTON_OK"), 0, 0, true, glow},
                                       {QStringLiteral("BUTTON_CANCEL"), 0, 0, true, glow}};
    skin::PaintCaptionTable(skin_.normal, skin_.over, documents, kSection, rules);
    // The prompt goes only on the normal background, the one `paintEvent` draws. A null image
    // skips it.
    if (skin_.normal.isNull()) return;
    QPainter painter(&skin_.normal);
    skin::DrawCaption(painter, Qt::white, skin::PlainCaptionFont(documents), documents, kSection, u"STR_PROMPT",
                      skin::kAlignNear);
}

bool CLoadReadyDlg::event(QEvent* event) {
    return platform::dispatchMessage(*this, kMessages, event) || QDialog::event(event);
}

std::int64_t CLoadReadyDlg::onCommand(const platform::Message& message) {
    // Other notifications from the buttons are ignored, as is a click from any control other than
    // these two.
    if (message.wParam != msg::kButtonClicked) return 0;
    if (message.lParam == platform::handleOf(&ok_))
        accept();
    else if (message.lParam == platform::handleOf(&cancel_))
        reject();
    return 0;
}

void CLoadReadyDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, skin_.normal);
}

void CLoadReadyDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) DragByBackground(*this);
}

}  // namespace zr::config
