/*
 * Paints each kind of skinned-window control in one of two looks: the rest picture, and the lit
 * picture drawn when the look is Over. paintControl is the one entry point: it saves the painter,
 * clips to the control's rectangle, picks a helper by control kind and restores afterwards, so
 * helpers may change pens, brushes, hints and clipping without that reaching later controls. Most
 * helpers inset the rectangle with plateRect, build a shape with roundedBox or leaningBox and pass
 * it to paintPlate with a tone chosen by the look. The list area alone lifts the clip, because its
 * border lies just outside its rectangle.
 */
#include "tools/skin-generator/control_looks.hpp"

#include "tools/skin-generator/paint_kit.hpp"
#include "tools/skin-generator/keycap_drawing.hpp"
#include "tools/skin-generator/style.hpp"
#include "tools/skin-generator/surface_drawing.hpp"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace zr::skingen::winskin {
namespace {

// Plates keep a pixel of the background around them, and their one-pixel
// edges fall on whole pixels.
QRectF plateRect(const QRect& rect) { return QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5); }

// Only the Over look counts as lit; every helper chooses between its two pictures through this one
// test.
bool lit(Look look) { return look == Look::Over; }

// The default radius of 5 gives push buttons their corners; record calls this too, so its plate
// matches a push button's.
void pushPlate(QPainter& painter, const QRect& rect, Look look, qreal radius = 5) {
    paintPlate(painter, roundedBox(plateRect(rect), radius), lit(look) ? PlateTone::Lit : PlateTone::Rest);
}

void tab(QPainter& painter, const QRect& rect, Look look) {
    // The tab's top sits 3 pixels below the tops of the other plates.
    const QRectF box = plateRect(rect).adjusted(0, 3, 0, 0);
    const QPainterPath shape = leaningBox(box, 10);
    if (lit(look)) {
        paintPlate(painter, shape, PlateTone::Lit);
        // A lit tab gets an accent bar along its bottom, 2.5 pixels high and 4 pixels in from each
        // side, fully opaque between 20 and 80 percent of the width and fading to transparent
        // towards both ends.
        QLinearGradient bar(box.bottomLeft(), box.bottomRight());
        bar.setColorAt(0, withAlpha(palette::accentBright, 0));
        bar.setColorAt(0.2, palette::accentBright);
        bar.setColorAt(0.8, palette::accentBright);
        bar.setColorAt(1, withAlpha(palette::accentBright, 0));
        painter.fillRect(QRectF(box.left() + 4, box.bottom() - 2.5, box.width() - 8, 2.5), bar);
        return;
    }
    // An unlit tab is not a plate: it gets its own darker vertical gradient and a one-pixel rim in
    // the field edge colour, and the save and restore keep the antialiasing hint inside this
    // branch.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(0x25, 0x27, 0x2F));
    fill.setColorAt(1, QColor(0x1B, 0x1C, 0x22));
    painter.fillPath(shape, fill);
    painter.strokePath(shape, QPen(palette::fieldEdge, 1.0));
    painter.restore();
}

void segment(QPainter& painter, const QRect& rect, Look look) {
    const QRectF box = plateRect(rect);
    paintPlate(painter, leaningBox(box, 8), lit(look) ? PlateTone::Lit : PlateTone::Rest);
    // The bar is 2 pixels high, its top 4.5 pixels above the plate's bottom, and 14 pixels in from
    // each side; for a control 100 wide the plate is 97 wide and the bar 69.
    const QRectF bar(box.left() + 14, box.bottom() - 4.5, box.width() - 28, 2);
    painter.fillRect(bar, lit(look) ? palette::accentBright : QColor(0x3C, 0x40, 0x4C));
}

void modeLamp(QPainter& painter, const QRect& rect, Look look) {
    const QRectF box = plateRect(rect);
    // A radius of half the height turns the ends into half circles: a control 24 high gives a
    // plate 21 high with radius 10.5.
    paintPlate(painter, roundedBox(box, box.height() / 2), lit(look) ? PlateTone::Lit : PlateTone::Rest);
    // The lamp's ring falls on whole pixels, crisp enough to read as the mark of an unset choice.
    paintLamp(painter, QPointF(box.left() + 15, std::floor(box.center().y()) + 0.5), 4, lit(look));
}

void windowIcon(QPainter& painter, const Control& control, Look look) {
    const QRectF box = plateRect(control.rect);
    // At rest the three window icons have no plate at all; when lit the close icon gets the lit
    // tone and the help and minimise icons only the rest tone.
    if (lit(look))
        paintPlate(painter, roundedBox(box, 4),
                   control.kind == ControlKind::CloseIcon ? PlateTone::Lit : PlateTone::Rest);
    const QColor ink = lit(look) ? QColor(Qt::white) : palette::mutedText;
    const QPointF c = box.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen pen(ink, 1.8, Qt::SolidLine, Qt::RoundCap);
    // paintControl sends only the help, minimise and close kinds here, so the default branch draws
    // the close icon's cross, two diagonals spanning 9 pixels each way.
    switch (control.kind) {
        case ControlKind::HelpIcon:
            painter.fillPath(centredText(QStringLiteral("?"), uiFont(15, QFont::Bold), c), ink);
            break;
        case ControlKind::MinimiseIcon:
            painter.setPen(pen);
            painter.drawLine(QPointF(c.x() - 5, c.y() + 4), QPointF(c.x() + 5, c.y() + 4));
            break;
        default:
            painter.setPen(pen);
            painter.drawLine(QPointF(c.x() - 4.5, c.y() - 4.5), QPointF(c.x() + 4.5, c.y() + 4.5));
            painter.drawLine(QPointF(c.x() - 4.5, c.y() + 4.5), QPointF(c.x() + 4.5, c.y() - 4.5));
            break;
    }
    painter.restore();
}

// The marker adds a 3 by 12 rounded bar 7 pixels in from the left, centred on the height; the
// chevron adds an arrow 14 pixels in from the right and a faint one-pixel divider 12 pixels left
// of it, inset 6 pixels top and bottom. Drop-downs take both, choices only the chevron, and value
// and name fields neither.
void field(QPainter& painter, const QRect& rect, Look look, bool marker, bool chevron) {
    const QRectF box = plateRect(rect);
    paintPlate(painter, roundedBox(box, 4), lit(look) ? PlateTone::FieldLit : PlateTone::Field);
    const QColor ink = lit(look) ? palette::accentBright : palette::mutedText;
    if (marker) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The bar's colour follows the look: accent when lit, violet at rest.
        painter.fillPath(roundedBox(QRectF(box.left() + 7, box.center().y() - 6, 3, 12), 1.5),
                         lit(look) ? palette::accentBright : palette::violet);
        painter.restore();
    }
    if (chevron) {
        const qreal x = box.right() - 14;
        painter.fillRect(QRectF(x - 12, box.top() + 6, 1, box.height() - 12), withAlpha(palette::border, 200));
        paintChevron(painter, QPointF(x, box.center().y()), 4.5, ink);
    }
}

void checkBox(QPainter& painter, const QRect& rect, Look look) {
    // The box is a fixed 18 by 18 whatever the control's size, placed 8.5 pixels left of and above
    // the control's whole-pixel centre, so its edges land on half-pixel coordinates: a control at
    // x 0 that is 20 wide has centre 9, and the box starts at 0.5.
    const QRectF box(QPointF(rect.center().x() - 8.5, rect.center().y() - 8.5), QSizeF(18, 18));
    // At rest the check box is an empty field; only the lit picture carries the tick.
    if (!lit(look)) {
        paintPlate(painter, roundedBox(box, 4), PlateTone::Field);
        return;
    }
    paintPlate(painter, roundedBox(box, 4), PlateTone::Lit);
    QPainterPath tick;
    // The tick starts 4.5 pixels in from the box's left edge, dips to 5 pixels above the bottom
    // and rises to 4 pixels in from the right and 5 pixels below the top.
    tick.moveTo(box.left() + 4.5, box.center().y() + 0.5);
    tick.lineTo(box.left() + 7.5, box.bottom() - 5);
    tick.lineTo(box.right() - 4, box.top() + 5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(tick, QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

void toggleSwitch(QPainter& painter, const QRect& rect, Look look) {
    // The track is inset 3.5 pixels at left and right and 5.5 at top and bottom: a 40 by 24
    // control gives a 33 by 13 track with radius 6.5, and the knob's radius of 8 then overhangs
    // the track by 1.5 pixels above and below.
    const QRectF track = QRectF(rect).adjusted(3.5, 5.5, -3.5, -5.5);
    const qreal radius = track.height() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (lit(look)) {
        QLinearGradient fill(track.topLeft(), track.topRight());
        fill.setColorAt(0, palette::violet);
        fill.setColorAt(1, palette::accent);
        painter.fillPath(roundedBox(track, radius), fill);
        painter.strokePath(roundedBox(track, radius), QPen(palette::accentBright, 1.0));
    } else {
        paintPlate(painter, roundedBox(track, radius), PlateTone::Field);
    }
    const qreal knobRadius = radius + 1.5;
    // The knob's centre sits on the centre of the track's right end cap when lit and of its left
    // end cap at rest.
    const QPointF knob(lit(look) ? track.right() - radius : track.left() + radius, track.center().y());
    // The gradient's centre is 2 pixels up and left of the knob's centre and its radius 1.6 times
    // the knob's, so the light part sits towards the upper left.
    QRadialGradient face(knob - QPointF(2, 2), knobRadius * 1.6);
    face.setColorAt(0, lit(look) ? QColor(Qt::white) : QColor(0x9A, 0x9E, 0xAA));
    face.setColorAt(1, lit(look) ? QColor(0xE6, 0xD6, 0xD8) : QColor(0x5A, 0x5E, 0x6A));
    painter.setPen(QPen(QColor(0x0A, 0x0A, 0x0D), 1.0));
    painter.setBrush(face);
    painter.drawEllipse(knob, knobRadius, knobRadius);
    painter.restore();
}

void radio(QPainter& painter, const QRect& rect, Look look) {
    const QRectF ring(QPointF(rect.center().x() - 8.5, rect.center().y() - 8.5), QSizeF(18, 18));
    QPainterPath circle;
    circle.addEllipse(ring);
    // The ring is a field plate in both looks; only the lit look adds an accent outline and a
    // filled lamp.
    paintPlate(painter, circle, PlateTone::Field);
    if (!lit(look)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(circle, QPen(palette::accentBright, 1.2));
    painter.restore();
    paintLamp(painter, ring.center(), 4.5, true);
}

void record(QPainter& painter, const QRect& rect, Look look) {
    pushPlate(painter, rect, look);
    // The mark sits 16 pixels in from the control's left edge: a white rounded square with an
    // accent glow when lit, a lit lamp of radius 5 at rest.
    const QPointF mark(rect.left() + 16, rect.center().y());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (lit(look)) {
        const QPainterPath stop = roundedBox(QRectF(mark.x() - 5, mark.y() - 5, 10, 10), 2);
        paintGlow(painter, stop, palette::accentBright, 3, 120);
        painter.fillPath(stop, Qt::white);
    } else {
        paintLamp(painter, mark, 5, true);
    }
    painter.restore();
}

void badge(QPainter& painter, const Control& control, Look look) {
    const QRectF cap = plateRect(control.rect);
    const CapLight light = lit(look) ? CapLight::Selected : CapLight::Rest;
    // The face is inset 3 pixels at each side, 2 at the top and 6 at the bottom, leaving room in
    // the lower skirt for the 1.5-pixel strip drawn 3.5 pixels above the cap's bottom.
    const QRectF face = cap.adjusted(3, 2, -3, -6);
    paintCapBody(painter, roundedBox(cap, 5), roundedBox(face, 3), light);
    paintPrint(painter, centredText(control.legend, uiFont(13, QFont::Bold), face.center() - QPointF(0, 1)), light);
    const QRectF lamp(cap.left() + 12, cap.bottom() - 3.5, cap.width() - 24, 1.5);
    painter.fillRect(lamp, lit(look) ? palette::accentBright : QColor(0x3C, 0x40, 0x4C));
}

void nameField(QPainter& painter, const QRect& rect, Look look) {
    field(painter, rect, look, false, false);
    // The pencil's tip is 19 pixels in from the right edge and 5 below the centre; its outline
    // runs up and right to about 10 pixels from the tip and back, closed as one shape.
    const QPointF tip(rect.right() - 19, rect.center().y() + 5);
    QPainterPath pen;
    pen.moveTo(tip);
    pen.lineTo(tip + QPointF(2.5, -0.8));
    pen.lineTo(tip + QPointF(10, -8.3));
    pen.lineTo(tip + QPointF(8.3, -10));
    pen.lineTo(tip + QPointF(0.8, -2.5));
    pen.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(pen, lit(look) ? palette::accentBright : palette::mutedText);
    painter.restore();
}

void keyCap(QPainter& painter, const QRect& rect, Look look) {
    const QRectF cap = plateRect(rect);
    // The glow goes down before the cap body, inset a pixel with a smaller radius, so the body is
    // painted over its inner part.
    if (lit(look)) paintGlow(painter, roundedBox(cap.adjusted(1, 1, -1, -1), 6), palette::accent, 1, 60);
    const QPainterPath outline = roundedBox(cap, 7);
    paintCapBody(painter, outline, roundedBox(cap.adjusted(5, 3, -5, -9), 5),
                 lit(look) ? CapLight::Selected : CapLight::Rest);
    // Lit caps are left without the rim.
    if (lit(look)) return;
    // The cap is the field that takes the new key, so it is rimmed like the other fields.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(outline, QPen(palette::fieldEdge, 1.0));
    painter.restore();
}

void spin(QPainter& painter, const QRect& rect, Look look, bool up) {
    // Spin buttons skip plateRect and inset only half a pixel, so they fill their small rectangles
    // without the pixel of background around other plates.
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    paintPlate(painter, roundedBox(box, 3), lit(look) ? PlateTone::Lit : PlateTone::Rest);
    paintChevron(painter, box.center(), 4, lit(look) ? QColor(Qt::white) : palette::mutedText, up);
}

// Filled black, with a border traced half a pixel outside the rectangle: for a QRect at 0 that is
// 10 wide the one-pixel pen covers the pixel columns just outside it, at -1 and 10, which is why
// paintControl turns clipping off before calling this.
void listArea(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, Qt::black);
    painter.setPen(QPen(palette::fieldEdge, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.restore();
}

}  // namespace

void paintControl(QPainter& painter, const Control& control, Look look) {
    painter.save();
    // The clip keeps every helper's drawing, glows included, inside the control's own rectangle; a
    // Label paints nothing, so its rectangle keeps the background.
    painter.setClipRect(control.rect);
    switch (control.kind) {
        case ControlKind::Push: pushPlate(painter, control.rect, look); break;
        case ControlKind::Tab: tab(painter, control.rect, look); break;
        case ControlKind::Segment: segment(painter, control.rect, look); break;
        case ControlKind::ModeLamp: modeLamp(painter, control.rect, look); break;
        case ControlKind::HelpIcon:
        case ControlKind::MinimiseIcon:
        case ControlKind::CloseIcon: windowIcon(painter, control, look); break;
        case ControlKind::DropDown: field(painter, control.rect, look, true, true); break;
        case ControlKind::Choice: field(painter, control.rect, look, false, true); break;
        case ControlKind::CheckBox: checkBox(painter, control.rect, look); break;
        case ControlKind::Switch: toggleSwitch(painter, control.rect, look); break;
        case ControlKind::Radio: radio(painter, control.rect, look); break;
        case ControlKind::Record: record(painter, control.rect, look); break;
        case ControlKind::Label: break;
        case ControlKind::GBadge: badge(painter, control, look); break;
        case ControlKind::NameField: nameField(painter, control.rect, look); break;
        case ControlKind::KeyCap: keyCap(painter, control.rect, look); break;
        case ControlKind::ValueField: field(painter, control.rect, look, false, false); break;
        case ControlKind::SpinUp: spin(painter, control.rect, look, true); break;
        case ControlKind::SpinDown: spin(painter, control.rect, look, false); break;
        case ControlKind::ListArea:
            // Clipping is turned off only within the saved state, and the restore at the end
            // brings it back.
            painter.setClipping(false);
            listArea(painter, control.rect);
            break;
    }
    painter.restore();
}

}  // namespace zr::skingen::winskin
