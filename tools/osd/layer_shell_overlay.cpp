#include "tools/osd/layer_shell_overlay.hpp"

#include <QPainter>

#include <utility>

namespace zr::osd {

LayerShellOverlay::LayerShellOverlay(std::unique_ptr<platform::wayland::LayerOverlay> layer,
                                     std::function<void()> whenLost)
    : layer_(std::move(layer)), whenLost_(std::move(whenLost)), notifier_(layer_->fd(), QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] {
        if (layer_->dispatch()) return;
        notifier_.setEnabled(false);
        if (whenLost_) whenLost_();
    });
}

// Qt runs without a platform of its own here, so no accessibility bridge
// reaches the desktop's screen reader: the words have no one to go to.
void LayerShellOverlay::showPicture(const QImage& picture, const QString&) {
    // The compositor reads ARGB8888 as little-endian words: Qt's premultiplied ARGB32 on the machines the suite runs on.
    picture_ = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    draw(picture_);
}

void LayerShellOverlay::setOpacity(double opacity) {
    if (picture_.isNull() || !layer_->shown()) return;
    if (faded_.size() != picture_.size()) faded_ = QImage(picture_.size(), QImage::Format_ARGB32_Premultiplied);
    faded_.fill(Qt::transparent);
    QPainter painter(&faded_);
    painter.setOpacity(opacity);
    painter.drawImage(0, 0, picture_);
    painter.end();
    draw(faded_);
}

void LayerShellOverlay::hidePicture() { layer_->hide(); }

void LayerShellOverlay::draw(const QImage& frame) {
    const platform::wayland::PixelRows rows{reinterpret_cast<const std::uint32_t*>(frame.constBits()), frame.width(),
                                            frame.height(), static_cast<int>(frame.bytesPerLine())};
    if (!layer_->show(rows, kCentreHeight) && whenLost_) whenLost_();
}

}  // namespace zr::osd
