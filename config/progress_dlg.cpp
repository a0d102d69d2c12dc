/*
 * Shows the progress picture, either as a frameless shaped window or as a child widget, while a
 * ProgressMeter holds the state of the bar. Progress messages and the picture's own timer both
 * change the meter and repaint it. A tick that reaches the end posts a close message, and its
 * handler stops the timer and closes the picture. The timer period comes from the nominal
 * duration, so the timer's creep alone fills the bar in about that time.
 */
#include "config/progress_dlg.hpp"

#include "config/skin/mask_region.hpp"
#include "config/skin/skin_image.hpp"
#include "core/names.hpp"
#include "platform/endpoint.hpp"

#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace zr::config {
namespace {

constexpr QStringView kSection = u"PROGRESS_PIC";

}  // namespace

// Routes progress reports and close requests; event() tries this table before QWidget's handling.
const platform::MessageHandler<CPorgressDlg> CPorgressDlg::kMessages[2] = {
    {msg::kProgress, &CPorgressDlg::onProgress},
    {msg::kClose, &CPorgressDlg::onClose},
};

// When a window with the names::kTitleHid title exists, the meter starts in phase 0 and waits for
// reports; otherwise it starts in phase 4, where the timer alone may fill it.
CPorgressDlg::CPorgressDlg(const skin::SkinDocuments& documents, QWidget* parent, float nominalSeconds)
    : QWidget(parent, parent == nullptr ? Qt::Window | Qt::FramelessWindowHint : Qt::Widget),
      meter_(platform::titlePresent(names::kTitleHid) ? 0 : 4),
      period_(ProgressTimerPeriod(nominalSeconds)) {
    // Only a top-level picture holds a title object; inside a parent it just sets the window title
    // text.
    if (parent == nullptr)
        title_ = std::make_unique<platform::WindowTitle>(static_cast<QWidget&>(*this), names::kTitleProgress);
    else
        setWindowTitle(QString::fromUtf8(names::kTitleProgress.data(), static_cast<qsizetype>(names::kTitleProgress.size())));

    // The mask only shapes the window, so it is kept local.
    QImage mask;
    skin::LoadSkinImage(documents.picturePath(kSection, u"MASK"), mask);
    skin::LoadSkinImage(documents.picturePath(kSection, u"NORMAL"), background_);
    skin::LoadSkinImage(documents.picturePath(kSection, u"MAIN_OVER"), bar_);
    resize(background_.size());
    // A mask that gives no shape leaves the picture rectangular, without a word.
    if (const auto region = skin::RegionFromMask(mask)) setMask(*region);

    // The timer starts at once, but the meter begins holding, so the first ticks leave the bar
    // where it is.
    timer_.start(period_, this);
}

CPorgressDlg::~CPorgressDlg() = default;

bool CPorgressDlg::event(QEvent* event) {
    return platform::dispatchMessage(*this, kMessages, event) || QWidget::event(event);
}

void CPorgressDlg::Update(std::int64_t phase, std::int64_t percent) {
    meter_.update(phase, percent);
    // repaint() draws at once instead of queueing the way update() does.
    repaint();
}

void CPorgressDlg::OnTimer() {
    const ProgressTick tick = meter_.tick();
    if (tick.repaint) repaint();
    // The close is posted rather than done here, so it goes through onClose, which also stops the
    // timer.
    if (tick.close) platform::postMessage(this, msg::kClose);
}

std::int64_t CPorgressDlg::onProgress(const platform::Message& message) {
    // wParam carries the phase, lParam the percent or -1.
    Update(message.wParam, message.lParam);
    return 0;
}

// A closed picture stays closed: its timer would otherwise keep running the
// bar past its end and close it again at every tick.
std::int64_t CPorgressDlg::onClose(const platform::Message&) {
    timer_.stop();
    close();
    return 0;
}

void CPorgressDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
    // The bar picture is drawn from its left edge, clipped to the filled width and to the meter's
    // bar height. Example: a fraction of 0.5 fills 208 of the 416 pixels.
    const int width = std::min(meter_.filledWidth(), bar_.width());
    const int height = std::min(ProgressMeter::kBarHeight, bar_.height());
    if (width > 0 && height > 0) painter.drawImage(QPoint(0, 0), bar_, QRect(0, 0, width, height));
}

void CPorgressDlg::timerEvent(QTimerEvent* event) {
    // Only this timer's ticks move the bar; other timers go on to QWidget.
    if (event->timerId() == timer_.timerId())
        OnTimer();
    else
        QWidget::timerEvent(event);
}

void CPorgressDlg::keyPressEvent(QKeyEvent* event) {
    // Escape and Enter are swallowed here, so they neither close nor activate anything from the
    // picture.
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter: event->accept(); return;
        default: QWidget::keyPressEvent(event);
    }
}

}  // namespace zr::config
