#pragma once

#include "config/skin/skin_documents.hpp"

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QString>

namespace zr::skin {

// Horizontal alignment of a caption in its rectangle: 0 near, 1 centre, 2 far.
enum CaptionAlign : int { kAlignNear = 0, kAlignCentre = 1, kAlignFar = 2 };

// Draws the string-table text of (section, key) into the button entry's
// rectangle of (section, key), moved by (dx, dy): anti-aliased, centred
// vertically, wrapped, with literal "\r\n" sequences as line breaks.
void DrawCaption(QPainter& painter, const QBrush& brush, const QFont& font, const SkinDocuments& documents,
                 QStringView section, QStringView key, int align, int dx = 0, int dy = 0);

// The same with a text supplied by the caller.
void DrawTextInEntry(QPainter& painter, const QBrush& brush, const QFont& font, const QString& text,
                     const SkinDocuments& documents, QStringView section, QStringView key, int align, int dx = 0,
                     int dy = 0);

// Draws the string-table text of (section, key) as a glowing caption of em
// size `size` pixels, centred in the entry's rectangle: a red glow of ten
// translucent strokes, a purple outline of four opaque strokes, white fill.
void DrawGlowCaption(QPainter& painter, const SkinDocuments& documents, QStringView section, QStringView key,
                     int size);

// A caption text with its literal "\r\n" sequences turned into line breaks.
QString CaptionLines(const QString& text);

}  // namespace zr::skin
