#include "config/skin/skin_fonts.hpp"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <limits>

namespace zr::skin {
namespace {

constexpr int kDefaultGlowSize = 12;
constexpr int kDefaultPlainPoints = 7;

// A size that is missing, unreadable or not positive would give no visible
// text at all; the default is used instead.
int positiveOr(std::optional<int> value, int fallback) { return value && *value > 0 ? *value : fallback; }

// Heights beyond any skin's need are cut, so a stray value in a skin file
// cannot ask for glyphs of megapixels.
constexpr int kLargestTextHeight = 1000;

int cellHeight(const QFont& font, int pixelSize) {
    QFont sized(font);
    sized.setPixelSize(pixelSize);
    return QFontMetrics(sized).height();
}

}  // namespace

void SetFontHeight(QFont& font, int height) {
    if (height == 0) return;
    if (height < 0) {
        font.setPixelSize(height < -kLargestTextHeight ? kLargestTextHeight : -height);
        return;
    }
    height = std::min(height, kLargestTextHeight);
    // The cell grows in proportion to the em size, give or take the rounding
    // of ascent and descent: start from the proportion and step to the size.
    constexpr int kProbe = 256;
    QFont probe(font);
    probe.setPixelSize(kProbe);
    const QFontMetricsF metrics(probe);
    const qreal cellPerPixel = (metrics.ascent() + metrics.descent()) / kProbe;
    int size = cellPerPixel > 0 ? std::clamp(static_cast<int>(height / cellPerPixel), 1, height) : height;
    for (int step = 0; step < 8 && size > 1 && cellHeight(font, size) > height; ++step) --size;
    for (int step = 0; step < 8 && cellHeight(font, size + 1) <= height; ++step) ++size;
    font.setPixelSize(size);
}

QFont CreateTextFont(const QString& face, int weight, int height) {
    QFont font;
    if (!face.isEmpty()) font.setFamily(face);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    SetFontHeight(font, height);
    return font;
}

std::optional<int> ReadDecimal(QStringView text) {
    const QStringView trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == u'+' || trimmed[at] == u'-')) negative = trimmed[at++] == u'-';
    const qsizetype digits = at;
    long long value = 0;
    while (at < trimmed.size() && trimmed[at] >= u'0' && trimmed[at] <= u'9') {
        if (value <= std::numeric_limits<int>::max()) value = value * 10 + (trimmed[at].unicode() - u'0');
        ++at;
    }
    if (at == digits) return std::nullopt;
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    return static_cast<int>(negative ? -value : value);
}

QString SkinFontFamily(const SkinDocuments& documents) {
    const QString face = documents.string(u"GLOBAL", u"FONT");
    if (face.isEmpty() || !QFontDatabase::hasFamily(face)) return QStringLiteral("Arial");
    return face;
}

int GlowCaptionSize(const SkinDocuments& documents) {
    return positiveOr(ReadDecimal(documents.string(u"GLOBAL", u"FONT_SIZE")), kDefaultGlowSize);
}

int PlainCaptionPoints(const SkinDocuments& documents) {
    return positiveOr(ReadDecimal(documents.string(u"GLOBAL", u"FONT_SIZE2")), kDefaultPlainPoints);
}

QFont PlainCaptionFont(const SkinDocuments& documents, int extraPoints) {
    QFont font(SkinFontFamily(documents));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(PlainCaptionPoints(documents) + extraPoints);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

}  // namespace zr::skin
