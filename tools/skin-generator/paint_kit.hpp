#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QLinearGradient>
#include <QRectF>
#include <QSize>

// Small drawing tools shared by the pictures of the skin.
namespace zr::skingen {

// The face of every text of the skin: Liberation Sans, else DejaVu Sans.
QFont uiFont(qreal pixelSize, QFont::Weight weight = QFont::Normal, qreal letterSpacing = 0);

QColor withAlpha(QColor colour, int alpha);

// A gradient from `top` at the rectangle's top edge to `bottom` at its bottom edge.
QLinearGradient verticalGradient(const QRectF& rect, QColor top, QColor bottom);

// A fully transparent picture to paint translucent pictures on.
QImage transparentCanvas(QSize size);

// A soft copy of a premultiplied picture (three box passes, close to a
// Gaussian blur of about `radius` pixels), for shadows and glows.
QImage blurred(const QImage& picture, int radius);

// A soft red light around everything drawn in `layer` (a picture of the
// painter's size), painted with `opacity`.
void paintGlowOf(QPainter& painter, const QImage& layer, int radius, qreal opacity);

}  // namespace zr::skingen
