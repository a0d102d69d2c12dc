#pragma once

#include "config/skin/skin_documents.hpp"

#include <QFont>
#include <QString>

#include <optional>

namespace zr::skin {

// A decimal number at the start of a text, as the font settings are written;
// nothing when the text does not start with one.
std::optional<int> ReadDecimal(QStringView text);

// The face of every caption and button text: "FONT" of section "GLOBAL", or
// "Arial" when it is empty or the system has no such family.
QString SkinFontFamily(const SkinDocuments& documents);

// "FONT_SIZE" of "GLOBAL": the size of glowing captions, 12 when not set.
int GlowCaptionSize(const SkinDocuments& documents);

// "FONT_SIZE2" of "GLOBAL": the point size of plain captions, 7 when not set.
int PlainCaptionPoints(const SkinDocuments& documents);

// Sizes `font` as the platform's font creation reads a height: a positive
// height is the cell (ascent + descent) in pixels, met by the largest pixel
// size whose cell fits it; a negative height is the em size; 0 keeps the
// font's size.
void SetFontHeight(QFont& font, int height);

// The font that the platform's font creation gives for a face (empty: the
// default face of the swiss family), a weight and a height read as above.
QFont CreateTextFont(const QString& face, int weight, int height);

// The regular font of plain captions: the skin's face at "FONT_SIZE2" plus
// `extraPoints` points.
QFont PlainCaptionFont(const SkinDocuments& documents, int extraPoints = 0);

}  // namespace zr::skin
