#pragma once

#include <QImage>
#include <QString>

namespace zr::osd {

// The picture's centre sits this far down the screen: low in the middle.
constexpr double kCentreHeight = 0.78;

// Where a picture appears: above every window, low in the middle of the
// screen, never taking the keyboard or the pointer and letting clicks through
// to what lies below.
class Overlay {
public:
    virtual ~Overlay() = default;

    // Shows the picture at full strength in place of the one shown; `words`
    // say what it shows, for a screen reader to announce.
    virtual void showPicture(const QImage& picture, const QString& words) = 0;
    // Draws the shown picture at this opacity (1 as it is, 0 gone) while it fades.
    virtual void setOpacity(double opacity) = 0;
    virtual void hidePicture() = 0;
};

}  // namespace zr::osd
