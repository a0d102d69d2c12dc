#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

// The small vocabulary every window picture is drawn with: plates, fields,
// glows, lamps and marks, all in the palette of style.hpp.
namespace zr::skingen::winskin {

QPainterPath roundedBox(const QRectF& rect, qreal radius);
// A box whose top-left and bottom-right corners are cut at 45 degrees.
QPainterPath chamferedBox(const QRectF& rect, qreal cut);
// A parallelogram leaning right by `lean` pixels over its height.
QPainterPath leaningBox(const QRectF& rect, qreal lean);

enum class PlateTone {
    Rest,      // raised graphite plate
    Lit,       // the same plate lit from inside in the red accent
    Field,     // recessed entry field
    FieldLit,  // entry field with a red rim
    Card,      // large raised group surface
};

// Fills `shape` in the tone, with its thin bright edge.
void paintPlate(QPainter& painter, const QPainterPath& shape, PlateTone tone);

// A soft light around `shape`, `reach` pixels wide, strongest at its edge.
void paintGlow(QPainter& painter, const QPainterPath& shape, QColor colour, int reach, int strongestAlpha);

// A downward chevron centred at `centre`, `halfWidth` pixels to each side.
void paintChevron(QPainter& painter, QPointF centre, qreal halfWidth, QColor colour, bool pointingUp = false);

// A round status lamp, dark or glowing red.
void paintLamp(QPainter& painter, QPointF centre, qreal radius, bool lit);

// The maker's mark "ZR440" with its accent slash, fitted into `rect`.
void paintWordmark(QPainter& painter, const QRectF& rect);

// A horizontal hairline that fades out at both ends.
void paintHairline(QPainter& painter, qreal y, qreal left, qreal right, QColor colour);

// `picture` softened by three box blurs of `radius` pixels (premultiplied ARGB).
QImage softened(const QImage& picture, int radius);

}  // namespace zr::skingen::winskin
