/*
 * Draws button captions onto skin pictures, either as wrapped plain text or as a glowing outlined
 * path. The text and its rectangle are both looked up by (section, key), the text in the string
 * table and the rectangle through the parsed button entry. Each drawing function saves and
 * restores the painter, so one painter can be reused for a whole table of captions.
 */
#include "config/skin/captions.hpp"

#include "config/skin/button_entry.hpp"
#include "config/skin/skin_fonts.hpp"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>

namespace zr::skin {
namespace {

// Any value other than centre or far falls back to left alignment.
Qt::Alignment horizontal(int align) {
    switch (align) {
        case kAlignCentre: return Qt::AlignHCenter;
        case kAlignFar: return Qt::AlignRight;
        default: return Qt::AlignLeft;
    }
}

// The glow: pens of width 22, 20, ... 4, each with alpha (27 - width) * 2.
constexpr int kGlowWidest = 22;
constexpr int kGlowNarrowest = 4;
const QColor kGlowColour(0xCB, 0x31, 0x30);
const QColor kOutlineColour(0x6A, 0x2A, 0x6C);

}  // namespace

QString CaptionLines(const QString& text) {
    QString lines = text;
    // The two-character sequences backslash-r and backslash-n are replaced, not real control
    // characters: a string with a literal backslash-r-backslash-n between "Load" and "Profile"
    // becomes two lines.
    lines.replace(QStringLiteral("\\r\\n"), QStringLiteral("\n"));
    return lines;
}

void DrawTextInEntry(QPainter& painter, const QBrush& brush, const QFont& font, const QString& text,
                     const SkinDocuments& documents, QStringView section, QStringView key, int align, int dx,
                     int dy) {
    const QRect rect = ParseButtonEntry(documents.button(section, key)).rect().translated(dx, dy);
    // Saving and restoring keeps the font and pen from leaking into the next caption drawn with
    // the same painter.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QPen(brush, 1));
    painter.drawText(rect, static_cast<int>(horizontal(align) | Qt::AlignVCenter) | Qt::TextWordWrap,
                     CaptionLines(text));
    painter.restore();
}

void DrawCaption(QPainter& painter, const QBrush& brush, const QFont& font, const SkinDocuments& documents,
                 QStringView section, QStringView key, int align, int dx, int dy) {
    DrawTextInEntry(painter, brush, font, documents.string(section, key), documents, section, key, align, dx, dy);
}

void DrawGlowCaption(QPainter& painter, const SkinDocuments& documents, QStringView section, QStringView key,
                     int size) {
    const QString text = documents.string(section, key);
    // An empty text or a size of zero or less draws nothing.
    if (text.isEmpty() || size <= 0) return;
    const QRectF rect = ParseButtonEntry(documents.button(section, key)).rect();

    QFont font(SkinFontFamily(documents));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(size);
    font.setWeight(QFont::Normal);
    const QFontMetricsF metrics(font);
    // The text block is centred on both axes. For example, with ascent 12, descent 4 and a centre
    // at y 50, the baseline is 50 - 8 + 12 = 54.
    const QPointF baseline(rect.center().x() - metrics.horizontalAdvance(text) / 2,
                           rect.center().y() - (metrics.ascent() + metrics.descent()) / 2 + metrics.ascent());
    QPainterPath path;
    path.addText(baseline, font, text);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setBrush(Qt::NoBrush);
    // Widths run 22, 20 and so on down to 4. Alpha rises from 10 at the widest pen to 46 at the
    // narrowest, so the overlapping strokes grow denser near the letters.
    for (int width = kGlowWidest; width >= kGlowNarrowest; width -= 2) {
        QColor colour = kGlowColour;
        colour.setAlpha((27 - width) * 2);
        painter.strokePath(path, QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // The outline is stroked after the glow so that it lies on top of it, and the white fill comes
    // last so that it covers the inner half of every stroke.
    for (int width = 4; width >= 1; --width)
        painter.strokePath(path, QPen(kOutlineColour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Qt::white);
    painter.restore();
}

}  // namespace zr::skin
