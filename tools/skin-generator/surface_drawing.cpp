/*
 * Draws the surfaces of the skin's window pictures. It builds outline paths (rounded, chamfered,
 * leaning) that can be filled, stroked, clipped to or given a glow. It paints plates in five
 * tones, glows, chevrons, lamps, the wordmark and fading hairlines, and it has a float box blur.
 * Each painter that changes hints, pen, brush or clip saves and restores the painter state, so
 * callers keep their own settings.
 */
#include "tools/skin-generator/surface_drawing.hpp"

#include "tools/skin-generator/paint_kit.hpp"
#include "tools/skin-generator/style.hpp"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <vector>

namespace zr::skingen::winskin {
namespace {

// The 1 px pen takes its colour from a gradient across the shape's bounds, so the rim shades from
// `top` to `bottom`. The stroke is centred on the outline, so half of it falls outside.
void strokeEdge(QPainter& painter, const QPainterPath& shape, QColor top, QColor bottom) {
    const QRectF bounds = shape.boundingRect();
    painter.strokePath(shape, QPen(QBrush(verticalGradient(bounds, top, bottom)), 1.0));
}

// Light from inside a lit plate, rising from its lower edge.
void paintInnerLight(QPainter& painter, const QPainterPath& shape, QColor colour, int alpha) {
    // The light's centre sits below the plate by 35% of its height, with a radius of 0.62 ×
    // max(width, 2 × height). For a 100 × 20 plate that is 7 px below the bottom edge with radius
    // 62, so only the upper part of the gradient reaches the plate.
    const QRectF bounds = shape.boundingRect();
    QRadialGradient light(QPointF(bounds.center().x(), bounds.bottom() + bounds.height() * 0.35),
                          std::max(bounds.width(), bounds.height() * 2.0) * 0.62);
    light.setColorAt(0, withAlpha(colour, alpha));
    light.setColorAt(1, withAlpha(colour, 0));
    painter.save();
    // IntersectClip narrows any clip the caller already set rather than replacing it.
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillPath(shape, light);
    painter.restore();
}

// One pass of a running-sum box blur along rows (or, transposed, columns).
void boxBlurLines(std::vector<float>& data, int width, int height, int radius, bool alongRows) {
    // `data` holds four interleaved float channels per pixel, in row order. Edge indices are
    // clamped, so the end pixels repeat instead of fading to zero.
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    std::vector<float> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        for (int channel = 0; channel < 4; ++channel) {
            auto at = [&](int i) -> float& {
                const int x = alongRows ? i : l;
                const int y = alongRows ? l : i;
                return data[static_cast<std::size_t>((y * width + x) * 4 + channel)];
            };
            float sum = 0;
            // This seeds the window for i = 0. With radius 2 it counts pixel 0 three times, plus
            // pixels 1 and 2.
            for (int i = -radius; i <= radius; ++i) sum += at(std::clamp(i, 0, length - 1));
            for (int i = 0; i < length; ++i) {
                line[static_cast<std::size_t>(i)] = sum / static_cast<float>(2 * radius + 1);
                // Slides the window one step: the entering pixel is added and the leaving one
                // removed, both clamped to the line.
                sum += at(std::min(i + radius + 1, length - 1)) - at(std::max(i - radius, 0));
            }
            // Results go to a separate line first, so the running sum reads only values that have
            // not been blurred yet.
            for (int i = 0; i < length; ++i) at(i) = line[static_cast<std::size_t>(i)];
        }
    }
}

}  // namespace

QPainterPath roundedBox(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Cuts the top-left and bottom-right corners at 45° by `cut`; the other two corners stay square.
QPainterPath chamferedBox(const QRectF& rect, qreal cut) {
    QPainterPath path;
    path.moveTo(rect.left() + cut, rect.top());
    path.lineTo(rect.right(), rect.top());
    path.lineTo(rect.right(), rect.bottom() - cut);
    path.lineTo(rect.right() - cut, rect.bottom());
    path.lineTo(rect.left(), rect.bottom());
    path.lineTo(rect.left(), rect.top() + cut);
    path.closeSubpath();
    return path;
}

// Makes a parallelogram leaning right. With x 0..10 and lean 3, the top edge spans 3..10 and the
// bottom edge 0..7.
QPainterPath leaningBox(const QRectF& rect, qreal lean) {
    QPainterPath path;
    path.moveTo(rect.left() + lean, rect.top());
    path.lineTo(rect.right(), rect.top());
    path.lineTo(rect.right() - lean, rect.bottom());
    path.lineTo(rect.left(), rect.bottom());
    path.closeSubpath();
    return path;
}

void paintPlate(QPainter& painter, const QPainterPath& shape, PlateTone tone) {
    namespace colours = palette;
    const QRectF bounds = shape.boundingRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Every tone fills with its own vertical gradient across the bounds. Lit and FieldLit add the
    // inner accent light (alpha 150 and 90) and a red rim. Field uses a flat fieldEdge rim, and
    // Rest and Card use shaded rims.
    switch (tone) {
        case PlateTone::Rest:
            painter.fillPath(shape, verticalGradient(bounds, QColor(0x31, 0x34, 0x3E), QColor(0x22, 0x24, 0x2B)));
            strokeEdge(painter, shape, colours::edgeLight, QColor(0x26, 0x28, 0x30));
            break;
        case PlateTone::Lit:
            painter.fillPath(shape, verticalGradient(bounds, QColor(0x44, 0x1A, 0x1F), QColor(0x24, 0x11, 0x15)));
            paintInnerLight(painter, shape, colours::accent, 150);
            strokeEdge(painter, shape, colours::litEdge, colours::accentBright);
            break;
        case PlateTone::Field:
            painter.fillPath(shape, verticalGradient(bounds, colours::well, QColor(0x17, 0x18, 0x1D)));
            painter.strokePath(shape, QPen(colours::fieldEdge, 1.0));
            break;
        case PlateTone::FieldLit:
            painter.fillPath(shape, verticalGradient(bounds, QColor(0x1C, 0x0D, 0x10), QColor(0x27, 0x12, 0x16)));
            paintInnerLight(painter, shape, colours::accent, 90);
            strokeEdge(painter, shape, colours::litEdge, colours::accentBright);
            break;
        case PlateTone::Card:
            painter.fillPath(shape, verticalGradient(bounds, QColor(0x23, 0x25, 0x2D), QColor(0x1B, 0x1C, 0x22)));
            strokeEdge(painter, shape, withAlpha(colours::edgeLight, 200), withAlpha(colours::border, 160));
            break;
    }
    painter.restore();
}

void paintGlow(QPainter& painter, const QPainterPath& shape, QColor colour, int reach, int strongestAlpha) {
    // A reach of zero or less draws nothing. This check also keeps the division below from
    // dividing by zero.
    if (reach <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Strokes the outline `reach` times with round pens from 2 × reach wide down to 2. The strokes
    // overlap most near the outline, so the glow builds up there. With reach 4 and alpha 120, each
    // stroke has alpha 30 at widths 8, 6, 4 and 2. The step is at least 1, so the faint outer edge
    // is never fully transparent.
    const int step = std::max(1, strongestAlpha / reach);
    for (int width = 2 * reach; width >= 2; width -= 2)
        painter.strokePath(shape, QPen(withAlpha(colour, step), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

void paintChevron(QPainter& painter, QPointF centre, qreal halfWidth, QColor colour, bool pointingUp) {
    // The rise is negative when pointing up, which lifts the middle point above the two ends. With
    // halfWidth 5 pointing down, the ends sit 2 px above the centre and the tip 2 px below it.
    const qreal rise = halfWidth * 0.8 * (pointingUp ? -1 : 1);
    QPainterPath path;
    path.moveTo(centre.x() - halfWidth, centre.y() - rise / 2);
    path.lineTo(centre.x(), centre.y() + rise / 2);
    path.lineTo(centre.x() + halfWidth, centre.y() - rise / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(colour, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

void paintLamp(QPainter& painter, QPointF centre, qreal radius, bool lit) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (lit) {
        // A lit lamp first gets a halo 3.2 times its radius. Both cores are lit from a point up
        // and to the left of the centre.
        QRadialGradient halo(centre, radius * 3.2);
        halo.setColorAt(0, withAlpha(palette::accentBright, 150));
        halo.setColorAt(1, withAlpha(palette::accent, 0));
        painter.setBrush(halo);
        painter.drawEllipse(centre, radius * 3.2, radius * 3.2);
        QRadialGradient core(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.2);
        core.setColorAt(0, QColor(0xFF, 0xE4, 0xDC));
        core.setColorAt(0.45, palette::accentBright);
        core.setColorAt(1, palette::accent);
        painter.setBrush(core);
    } else {
        QRadialGradient core(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
        core.setColorAt(0, QColor(0x4A, 0x2A, 0x2E));
        core.setColorAt(1, QColor(0x1C, 0x15, 0x18));
        painter.setBrush(core);
    }
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
    // An unlit lamp is the mark of the choice not taken, so it is ringed like
    // the other unset controls.
    painter.setPen(lit ? QPen(withAlpha(palette::accentBright, 200), 1.0) : QPen(palette::fieldEdge, 1.4));
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void paintWordmark(QPainter& painter, const QRectF& rect) {
    // Uses black italic type at 0.92 of the box height.
    QFont font = uiFont(rect.height() * 0.92, QFont::Black);
    font.setItalic(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, rect.height() * 0.04);
    const QFontMetricsF metrics(font);
    const qreal slashWidth = rect.height() * 0.55;
    const QString maker = QStringLiteral("ZR");
    const QString model = QStringLiteral("440");
    // Centres the cap height in the box. With height 40 and cap height 26, the baseline falls 33
    // px below the top.
    const qreal baseline = rect.top() + (rect.height() + metrics.capHeight()) / 2;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The slash is a leaning bar 0.55 × 0.55 = 0.3 of the height wide and 0.76 of it tall,
    // starting 12% down. The text starts after it, at 0.85 × slashWidth.
    QPainterPath slash =
        leaningBox(QRectF(rect.left(), rect.top() + rect.height() * 0.12, slashWidth * 0.55, rect.height() * 0.76),
                   slashWidth * 0.35);
    QLinearGradient slashFill(slash.boundingRect().topLeft(), slash.boundingRect().bottomRight());
    slashFill.setColorAt(0, palette::accentBright);
    slashFill.setColorAt(1, palette::violet);
    painter.fillPath(slash, slashFill);

    QPainterPath text;
    const qreal x = rect.left() + slashWidth * 0.85;
    text.addText(QPointF(x, baseline), font, maker);
    QPainterPath number;
    // The second string starts after the first one's advance plus a gap of 0.06 of the height, and
    // gets its own vertical gradient.
    number.addText(QPointF(x + metrics.horizontalAdvance(maker) + rect.height() * 0.06, baseline), font, model);
    painter.fillPath(text, palette::text);
    QLinearGradient numberFill(number.boundingRect().topLeft(), number.boundingRect().bottomLeft());
    numberFill.setColorAt(0, palette::accentBright);
    numberFill.setColorAt(1, palette::accent);
    painter.fillPath(number, numberFill);
    painter.restore();
}

void paintHairline(QPainter& painter, qreal y, qreal left, qreal right, QColor colour) {
    // A 1 px band that fades in over the first 15% of its length and out over the last 15%.
    QLinearGradient line(QPointF(left, y), QPointF(right, y));
    line.setColorAt(0, withAlpha(colour, 0));
    line.setColorAt(0.15, colour);
    line.setColorAt(0.85, colour);
    line.setColorAt(1, withAlpha(colour, 0));
    painter.fillRect(QRectF(left, y, right - left, 1), line);
}

// Unlike blurred, this keeps float precision and gives each of the three row and column passes the
// full `radius`. The edges repeat their end pixels instead of fading to zero. An empty picture or
// a radius of zero or less comes back only converted to premultiplied format.
QImage softened(const QImage& picture, int radius) {
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width();
    const int height = source.height();
    if (radius <= 0 || width == 0 || height == 0) return source;
    std::vector<float> data(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            data[at] = static_cast<float>(qRed(line[x]));
            data[at + 1] = static_cast<float>(qGreen(line[x]));
            data[at + 2] = static_cast<float>(qBlue(line[x]));
            data[at + 3] = static_cast<float>(qAlpha(line[x]));
        }
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurLines(data, width, height, radius, true);
        boxBlurLines(data, width, height, radius, false);
    }
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            auto channel = [&](std::size_t c) { return std::clamp(qRound(data[at + c]), 0, 255); };
            const int alpha = channel(3);
            // Colour channels are capped at alpha after rounding, so every pixel stays a valid
            // premultiplied value.
            line[x] =
                qRgba(std::min(channel(0), alpha), std::min(channel(1), alpha), std::min(channel(2), alpha), alpha);
        }
    }
    return result;
}

}  // namespace zr::skingen::winskin
