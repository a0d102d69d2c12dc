/*
 * Paints the three pictures of one window section from its layout: a two-colour mask, a resting
 * background and a lit background. paintWindowPictures picks an outline from the frame kind and
 * fills a backdrop with the border colour, or with the window colour for pages. It then paints the
 * frame and every ornament onto that backdrop. Both backgrounds start as that same backdrop, and
 * each control is drawn once at rest on one and once in its Over look on the other. The mask is
 * filled from the same outline, so its black area matches the shape the frame paints.
 */
#include "tools/skin-generator/window_pictures.hpp"

#include "tools/skin-generator/paint_kit.hpp"
#include "tools/skin-generator/control_looks.hpp"
#include "tools/skin-generator/ornaments.hpp"
#include "tools/skin-generator/style.hpp"
#include "tools/skin-generator/surface_drawing.hpp"

#include <QLinearGradient>
#include <QRadialGradient>

namespace zr::skingen::winskin {
namespace {

// Depth of the main window's chamfered corners; the top accent line also starts here, so at y 0 it
// begins just where the cut corner ends.
constexpr qreal kMainCut = 16;
// Corner cut of dialog boxes, used the same way for their outline and the start of their top
// accent.
constexpr qreal kDialogCut = 12;
constexpr qreal kPopupRadius = 6;
constexpr qreal kProgressRadius = 9;
// The title bar spans y 0 to 46; a dark one-pixel line follows at 46 and a hairline at 47.
constexpr int kMainTitleHeight = 46;
// The foot bar runs from y 460 to the window's bottom, so the main window has to be taller than
// 460 for it to show.
constexpr int kMainFootTop = 460;
// Header band of dialogs, y 0 to 40; the dialog's wordmark is placed inside it.
constexpr int kDialogHeaderHeight = 40;

// Pages get their full rectangle, so their mask is black everywhere. Main and dialog frames are
// chamfered, and popups and the progress picture are rounded.
QPainterPath outline(const WindowLayout& layout) {
    const QRectF rect(layout.rect());
    switch (layout.frame) {
        case FrameKind::Main: return chamferedBox(rect, kMainCut);
        case FrameKind::Dialog: return chamferedBox(rect, kDialogCut);
        case FrameKind::Popup: return roundedBox(rect, kPopupRadius);
        case FrameKind::Progress: return roundedBox(rect, kProgressRadius);
        case FrameKind::Page: break;
    }
    // Page frames fall through the switch to this full rectangle.
    QPainterPath whole;
    whole.addRect(rect);
    return whole;
}

// Format_RGB32 has no alpha, so every picture starts fully opaque in the given colour.
QImage blank(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Both end points share x 0, so the colour varies only along y; callers pass absolute painter
// coordinates, such as 460 to the window height for the foot bar.
QLinearGradient verticalGradient(qreal top, qreal bottom, QColor from, QColor to) {
    QLinearGradient gradient(QPointF(0, top), QPointF(0, bottom));
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// Faint violet light from the upper right and red light from the lower left.
void paintAmbientLight(QPainter& painter, const QRectF& area) {
    // Radii scale with the area's width: the violet light reaches 70 percent of the width from the
    // top-right corner and the red 60 percent from the bottom-left, each fading to transparent.
    QRadialGradient violet(area.topRight(), area.width() * 0.7);
    violet.setColorAt(0, withAlpha(palette::violet, 40));
    violet.setColorAt(1, withAlpha(palette::violet, 0));
    painter.fillRect(area, violet);
    QRadialGradient red(area.bottomLeft(), area.width() * 0.6);
    red.setColorAt(0, withAlpha(palette::accent, 26));
    red.setColorAt(1, withAlpha(palette::accent, 0));
    painter.fillRect(area, red);
}

// The red-to-violet line along the top edge of shaped windows.
void paintTopAccent(QPainter& painter, qreal from, qreal to) {
    // A two-pixel band at y 0 that fades out at `to`; for a 600-pixel wide dialog it runs from x
    // 12 to x 360.
    QLinearGradient line(QPointF(from, 0), QPointF(to, 0));
    line.setColorAt(0, palette::accentBright);
    line.setColorAt(0.45, palette::accent);
    line.setColorAt(0.8, palette::violet);
    line.setColorAt(1, withAlpha(palette::violet, 0));
    painter.fillRect(QRectF(from, 0, to - from, 2), line);
}

// The two-pixel pen is centred on the outline but clipped to the shape, so only its inner half
// shows, shading from edgeLight at the top to the border colour at the bottom.
void paintEdge(QPainter& painter, const QPainterPath& shape, qreal height) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape);
    painter.strokePath(shape, QPen(QBrush(verticalGradient(0, height, palette::edgeLight, palette::border)), 2.0));
    painter.restore();
}

void paintMainFrame(QPainter& painter, const WindowLayout& layout, const QPainterPath& shape) {
    const qreal width = layout.size.width();
    const qreal height = layout.size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Every fill below stops at the cut corners; outside the shape the backdrop keeps its starting
    // colour.
    painter.setClipPath(shape);
    painter.fillRect(layout.rect(), verticalGradient(0, height, QColor(0x1C, 0x1E, 0x24), QColor(0x13, 0x14, 0x18)));
    painter.fillRect(QRectF(0, 0, width, kMainTitleHeight),
                     verticalGradient(0, kMainTitleHeight, QColor(0x25, 0x27, 0x2F), QColor(0x1B, 0x1C, 0x22)));
    paintDiagonalGrain(painter, QRectF(0, 0, width, kMainTitleHeight));
    painter.fillRect(QRectF(0, kMainTitleHeight, width, 1), QColor(0x0B, 0x0B, 0x0E));
    paintHairline(painter, kMainTitleHeight + 1, 0, width, withAlpha(palette::edgeLight, 110));
    painter.fillRect(QRectF(0, kMainFootTop, width, height - kMainFootTop),
                     verticalGradient(kMainFootTop, height, QColor(0x15, 0x16, 0x1A), QColor(0x0E, 0x0F, 0x12)));
    // Drawn after the foot fill so the hairline lies on top of it.
    paintHairline(painter, kMainFootTop, 0, width, withAlpha(palette::border, 255));
    paintTopAccent(painter, kMainCut, width * 0.55);
    painter.restore();
    // Called after restore, so the edge sets up its own clip and antialiasing.
    paintEdge(painter, shape, height);
}

void paintDialogFrame(QPainter& painter, const WindowLayout& layout, const QPainterPath& shape) {
    const qreal width = layout.size.width();
    const qreal height = layout.size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape);
    painter.fillRect(layout.rect(), verticalGradient(0, height, QColor(0x1D, 0x1F, 0x25), QColor(0x12, 0x13, 0x17)));
    // The ambient light is drawn before the header, so the header band covers its upper part.
    paintAmbientLight(painter, QRectF(layout.rect()));
    painter.fillRect(QRectF(0, 0, width, kDialogHeaderHeight),
                     verticalGradient(0, kDialogHeaderHeight, QColor(0x26, 0x28, 0x30), QColor(0x1C, 0x1D, 0x23)));
    paintDiagonalGrain(painter, QRectF(0, 0, width, kDialogHeaderHeight));
    painter.fillRect(QRectF(0, kDialogHeaderHeight, width, 1), QColor(0x0B, 0x0B, 0x0E));
    QLinearGradient underline(QPointF(0, 0), QPointF(width, 0));
    underline.setColorAt(0, withAlpha(palette::accent, 200));
    underline.setColorAt(0.6, withAlpha(palette::violet, 160));
    underline.setColorAt(1, withAlpha(palette::violet, 0));
    // A one-pixel line at y 41 under the dark line, red at the left fading through violet to
    // nothing at the right edge.
    painter.fillRect(QRectF(0, kDialogHeaderHeight + 1, width, 1), underline);
    paintTopAccent(painter, kDialogCut, width * 0.6);
    painter.restore();
    // Drawn after the clip is restored; the rectangle spans y 11 to 30, inside the 40-pixel
    // header.
    paintWordmark(painter, QRectF(20, 11, 84, 19));
    paintEdge(painter, shape, height);
}

// A Card plate with a 1.5-pixel red outline stroked over it.
void paintPopupFrame(QPainter& painter, const QPainterPath& shape) {
    paintPlate(painter, shape, PlateTone::Card);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(shape, QPen(withAlpha(palette::accent, 170), 1.5));
    painter.restore();
}

void paintFrame(QPainter& painter, const WindowLayout& layout, const QPainterPath& shape) {
    switch (layout.frame) {
        case FrameKind::Main: paintMainFrame(painter, layout, shape); break;
        case FrameKind::Dialog: paintDialogFrame(painter, layout, shape); break;
        case FrameKind::Popup:
            // The plate is drawn on the rectangle inset by half a pixel on each side, not on the
            // mask's outline.
            paintPopupFrame(painter, roundedBox(QRectF(layout.rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPopupRadius));
            break;
        // The track fills the whole picture with the same radius the outline uses.
        case FrameKind::Progress: paintProgressTrack(painter, layout.rect(), kProgressRadius); break;
        case FrameKind::Page:
            painter.save();
            // Moves main-window coordinates onto the page. For the macro page at (37, 106), the
            // panel's point (37, 106) lands on the page's (0, 0), so the page shows its own part
            // of the panel.
            painter.translate(-layout.placeInMain);
            paintRecessedPanel(painter, mainContentPanel());
            painter.restore();
            break;
    }
}

// Antialiasing is off so the mask holds only pure white and pure black, which survive the one-bit
// conversion when the mask is saved.
QImage paintMask(const WindowLayout& layout, const QPainterPath& shape) {
    QImage mask = blank(layout.size, Qt::white);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(shape, Qt::black);
    return mask;
}

}  // namespace

WindowPictures paintWindowPictures(const WindowLayout& layout) {
    const QPainterPath shape = outline(layout);
    const bool page = layout.frame == FrameKind::Page;
    // For shaped windows the border colour remains in the areas outside the outline.
    QImage backdrop = blank(layout.size, page ? QColor(palette::window) : QColor(palette::border));
    {
        QPainter painter(&backdrop);
        paintFrame(painter, layout, shape);
        // Ornaments go onto the shared backdrop, so they appear in both the resting and the lit
        // picture.
        for (const Ornament& ornament : layout.ornaments) paintOrnament(painter, ornament);
    }
    // The normal and over pictures share the backdrop at first; Qt detaches each image when it is
    // painted into, so the two then differ.
    WindowPictures pictures{paintMask(layout, shape), backdrop, backdrop};
    QPainter normal(&pictures.normal);
    QPainter over(&pictures.over);
    for (const Control& control : layout.controls) {
        paintControl(normal, control, Look::Rest);
        paintControl(over, control, Look::Over);
    }
    // The progress picture's over picture is its bar, full length; the
    // program shows as much of it as the work has progressed.
    if (layout.frame == FrameKind::Progress) paintProgressFill(over, layout.rect(), kProgressRadius);
    return pictures;
}

}  // namespace zr::skingen::winskin
