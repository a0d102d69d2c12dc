#pragma once

#include "platform/wayland/layer_overlay.hpp"
#include "tools/osd/overlay.hpp"

#include <QImage>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace zr::osd {

// The picture in the compositor's overlay layer (wlroots layer shell), drawn
// by the program itself into memory it shares with the compositor.
class LayerShellOverlay final : public Overlay {
public:
    // `whenLost` runs when the connection to the compositor breaks.
    LayerShellOverlay(std::unique_ptr<platform::wayland::LayerOverlay> layer, std::function<void()> whenLost);

    void showPicture(const QImage& picture, const QString& words) override;
    void setOpacity(double opacity) override;
    void hidePicture() override;

private:
    void draw(const QImage& frame);

    std::unique_ptr<platform::wayland::LayerOverlay> layer_;
    std::function<void()> whenLost_;
    QSocketNotifier notifier_;
    QImage picture_;
    QImage faded_;
};

}  // namespace zr::osd
