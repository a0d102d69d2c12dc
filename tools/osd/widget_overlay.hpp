#pragma once

#include "tools/osd/overlay.hpp"

#include <QImage>
#include <QWidget>

namespace zr::osd {

// The picture in a frameless window of its own: on X11 (and XWayland) one the
// window manager never sees (override-redirect) with an empty input shape,
// raised above the others. With a compositor the picture is blended with what
// lies below; without one the picture's alpha cuts the window's shape, since
// the server would show the transparent parts black.
class WidgetOverlay final : public QWidget, public Overlay {
public:
    WidgetOverlay();

    void showPicture(const QImage& picture, const QString& words) override;
    void setOpacity(double opacity) override;
    void hidePicture() override;

    // Whether the window is cut to the picture's shape rather than blended.
    bool shaped() const { return shaped_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeOnScreen();

    QImage picture_;
    double opacity_ = 1.0;
    bool shaped_ = false;
    bool shapeKnown_ = false;
};

// Whether Qt draws on an X display without a compositing manager, where
// window pixels are shown as they are, alpha ignored.
bool uncompositedX11();

}  // namespace zr::osd
