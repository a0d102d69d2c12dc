/*
 * Builds the on-screen display badges and saves each one as a PNG under the OSD folder of the
 * program folder. allBadges describes every badge as a file name, a glyph painter, a title and a
 * footer. badgePicture paints one badge onto a transparent 320 × 220 canvas, back to front: a
 * blurred shadow, the translucent body with its glow and accent stripe, the glyph over a red glow
 * of itself, the title, then the footer. All of these steps place themselves from kBadge and the
 * offsets below it, so changing those moves every layer together. writeOsdPictures tries every
 * badge even after one fails, and reports whether all of them were written.
 */
#include "tools/skin-generator/generator.hpp"
#include "tools/skin-generator/osd_glyphs.hpp"
#include "tools/skin-generator/paint_kit.hpp"
#include "tools/skin-generator/picture_files.hpp"
#include "tools/skin-generator/style.hpp"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>
#include <vector>

namespace zr::skingen {
namespace {

// The display program shows each picture as it is, over whatever is on
// screen: a translucent badge with room around it for its shadow.
const QSize kCanvas(320, 220);
// Spans x 20..300 and y 12..196 on the canvas. That leaves 20 px on each side and 24 px below,
// where the shadow spreads after it is shifted 5 px down and blurred.
const QRectF kBadge(20, 12, 280, 184);
constexpr qreal kRadius = 18;
// Works out to (160, 74). The glyph box of about 76 px then ends near y 112, above the title,
// which starts at 12 + 112 = 124.
const QPointF kGlyphCentre(kBadge.center().x(), kBadge.top() + 62);
constexpr qreal kTitleTop = 112;    // below the badge's top
constexpr qreal kFooterLine = 152;  // centre line of the subtitle or indicator, below the badge's top

using GlyphPainter = std::function<void(QPainter&, QPointF)>;

// What the badge shows under its title: a line of text, a row of `count`
// dots of which the `value`th is lit (the profile, the macro key), or how
// many of the four brightness steps are lit.
struct Footer {
    // paintFooter reads `text` only for Text, `value` and `count` for Pips, and only `value` for
    // LevelSegments.
    enum Kind { Text, Pips, LevelSegments } kind = Text;
    QString text;
    int value = 0;
    int count = 0;
};

// `file` is the name under "OSD/". `glyph` is called with a painter on a canvas-sized layer and
// kGlyphCentre.
struct Badge {
    QString file;
    GlyphPainter glyph;
    QString title;
    Footer footer;
};

// The same rounded outline is used to cast the shadow, fill the body and clip its glow, so all
// three stay aligned.
QPainterPath badgeShape() {
    QPainterPath path;
    path.addRoundedRect(kBadge, kRadius, kRadius);
    return path;
}

// The outline is drawn 5 px lower at alpha 170 on its own canvas and blurred with radius 16, which
// blurred turns into three box passes of radius 8. The shadow is painted first, so the body covers
// its centre and only the soft rim shows, mostly below the badge.
void paintShadow(QPainter& painter) {
    QImage shadow = transparentCanvas(kCanvas);
    QPainter onShadow(&shadow);
    onShadow.setRenderHint(QPainter::Antialiasing);
    onShadow.fillPath(badgeShape().translated(0, 5), withAlpha(Qt::black, 170));
    onShadow.end();
    painter.drawImage(0, 0, blurred(shadow, 16));
}

// The fill runs from alpha 208 at the top to 224 at the bottom, so whatever is on screen shows
// faintly through the badge.
void paintBody(QPainter& painter) {
    const QPainterPath shape = badgeShape();
    QLinearGradient fill(kBadge.topLeft(), kBadge.bottomLeft());
    fill.setColorAt(0, withAlpha(palette::panelRaised, 208));
    fill.setColorAt(1, withAlpha(palette::window, 224));
    painter.fillPath(shape, fill);

    // Clipping to the outline keeps the square fills below inside the rounded corners. Restoring
    // before the edge is drawn keeps the edge stroke unclipped.
    painter.save();
    painter.setClipPath(shape);
    QRadialGradient glow(kGlyphCentre, 92);
    glow.setColorAt(0, withAlpha(palette::accent, 95));
    glow.setColorAt(0.55, withAlpha(palette::violet, 40));
    glow.setColorAt(1, withAlpha(palette::violet, 0));
    painter.fillRect(kBadge, glow);
    // The gradient runs only from x 38 to 282 and is transparent at both ends. Qt's default pad
    // spread carries that transparency out to the corners, so the 2.5 px stripe fades in and out
    // inside the curves.
    QLinearGradient accent(kBadge.left() + kRadius, 0, kBadge.right() - kRadius, 0);
    accent.setColorAt(0, withAlpha(palette::accentBright, 0));
    accent.setColorAt(0.3, palette::accentBright);
    accent.setColorAt(0.7, palette::violet.lighter(140));
    accent.setColorAt(1, withAlpha(palette::violet, 0));
    painter.fillRect(QRectF(kBadge.left(), kBadge.top(), kBadge.width(), 2.5), accent);
    painter.restore();

    // A thin bright edge, brightest along the top.
    QLinearGradient edge(kBadge.topLeft(), kBadge.bottomLeft());
    edge.setColorAt(0, withAlpha(palette::text, 70));
    edge.setColorAt(0.5, withAlpha(palette::text, 22));
    edge.setColorAt(1, withAlpha(palette::text, 30));
    painter.setPen(QPen(QBrush(edge), 1));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half a pixel puts the 1 px pen on pixel centres, just inside the outline, so
    // the line stays crisp.
    painter.drawRoundedRect(kBadge.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

// The glyph lies over a red glow of its own outline.
void paintGlyph(QPainter& painter, const GlyphPainter& glyph) {
    // The glyph is drawn on a separate canvas of the picture's size. paintGlowOf can then recolour
    // and blur exactly what the glyph drew, and both images line up when drawn at (0, 0).
    QImage layer = transparentCanvas(kCanvas);
    QPainter onLayer(&layer);
    onLayer.setRenderHint(QPainter::Antialiasing);
    glyph(onLayer, kGlyphCentre);
    onLayer.end();

    paintGlowOf(painter, layer, 10, 0.75);
    painter.drawImage(0, 0, layer);
}

// The largest size up to `pixelSize` at which the text fits the badge.
QFont fittedFont(const QString& text, qreal pixelSize, QFont::Weight weight, qreal spacing) {
    // Shrinks the size one pixel at a time while the text is wider than 280 − 36 = 244 px, which
    // leaves 18 px on each side. It stops at 10 px, so a very long text can still be wider. The
    // footer starts at 11 px, so its text shrinks at most once.
    QFont font = uiFont(pixelSize, weight, spacing);
    while (pixelSize > 10 && QFontMetricsF(font).horizontalAdvance(text) > kBadge.width() - 36)
        font = uiFont(--pixelSize, weight, spacing);
    return font;
}

void paintTitle(QPainter& painter, const QString& title) {
    // The 30 px box spans y 124..154, and the text is centred in it.
    painter.setFont(fittedFont(title, 23, QFont::Bold, 1.2));
    painter.setPen(palette::text);
    painter.drawText(QRectF(kBadge.left(), kBadge.top() + kTitleTop, kBadge.width(), 30), Qt::AlignCenter, title);
}

void paintPips(QPainter& painter, int current, int count) {
    const qreal y = kBadge.top() + kFooterLine;
    const qreal spacing = count > 3 ? 14 : 20;
    const qreal scale = count > 3 ? 0.8 : 1.0;
    for (int i = 0; i < count; ++i) {
        const QPointF centre(kBadge.center().x() + (i - (count - 1) / 2.0) * spacing, y);
        if (i + 1 == current) {
            painter.setBrush(withAlpha(palette::accent, 90));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(centre, 8 * scale, 8 * scale);
            painter.setBrush(palette::accentBright);
            painter.drawEllipse(centre, 5 * scale, 5 * scale);
        } else {
            painter.setPen(QPen(withAlpha(palette::text, 110), 1.2));
            painter.setBrush(withAlpha(palette::text, 25));
            painter.drawEllipse(centre, 4.5 * scale, 4.5 * scale);
        }
    }
}

// The four segments and three gaps are 4 × 34 + 3 × 6 = 154 px wide, so `left` is 83 and segment i
// starts at 83 + 40i. A `lit` of 0 or less lights none; 4 or more lights all.
void paintSegments(QPainter& painter, int lit) {
    constexpr qreal kWidth = 34;
    constexpr qreal kGap = 6;
    const qreal left = kBadge.center().x() - (4 * kWidth + 3 * kGap) / 2;
    for (int i = 0; i < 4; ++i) {
        const QRectF segment(left + i * (kWidth + kGap), kBadge.top() + kFooterLine - 3.5, kWidth, 7);
        if (i < lit) {
            QLinearGradient fill(segment.topLeft(), segment.topRight());
            fill.setColorAt(0, palette::accent);
            fill.setColorAt(1, palette::accentBright);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
        } else {
            painter.setPen(QPen(withAlpha(palette::text, 70), 1));
            painter.setBrush(withAlpha(palette::text, 20));
        }
        painter.drawRoundedRect(segment, 3.5, 3.5);
    }
}

// Pips and LevelSegments return at once. Only Text falls through to the small, widely spaced line
// of text.
void paintFooter(QPainter& painter, const Footer& footer) {
    switch (footer.kind) {
        case Footer::Pips: paintPips(painter, footer.value, footer.count); return;
        case Footer::LevelSegments: paintSegments(painter, footer.value); return;
        case Footer::Text: break;
    }
    painter.setFont(fittedFont(footer.text, 11, QFont::DemiBold, 2));
    painter.setPen(palette::mutedText.lighter(115));
    painter.drawText(QRectF(kBadge.left(), kBadge.top() + kFooterLine - 10, kBadge.width(), 20), Qt::AlignCenter,
                     footer.text);
}

// The calls must stay in this order, because each layer covers the ones before it. The result is
// converted from premultiplied to plain ARGB32 before it is returned.
QImage badgePicture(const Badge& badge) {
    QImage picture = transparentCanvas(kCanvas);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintShadow(painter);
    paintBody(painter);
    paintGlyph(painter, badge.glyph);
    paintTitle(painter, badge.title);
    paintFooter(painter, badge.footer);
    painter.end();
    return picture.convertToFormat(QImage::Format_ARGB32);
}

Footer text(const QString& line) { return {Footer::Text, line, 0, 0}; }
Footer pips(int current, int count) { return {Footer::Pips, {}, current, count}; }

// Gives all nine keys the same state.
glyph::KeyGrid allKeys(glyph::Key key) {
    glyph::KeyGrid grid;
    grid.fill(key);
    return grid;
}

// Index 4 is the middle of the nine keys in row or column order, so only the centre key differs.
glyph::KeyGrid withCentre(glyph::Key all, glyph::Key centre) {
    glyph::KeyGrid grid = allKeys(all);
    grid[4] = centre;
    return grid;
}

// The two custom patterns: a cross and a plus.
glyph::KeyGrid customPattern(int index) {
    using glyph::Key;
    // Index 0 lights keys 0, 2, 4, 6 and 8 (the cross). Any other index lights 1, 3, 4, 5 and 7
    // (the plus).
    const Key d = Key::Dark;
    const Key l = Key::Lit;
    return index == 0 ? glyph::KeyGrid{l, d, l, d, l, d, l, d, l} : glyph::KeyGrid{d, l, d, l, l, l, d, l, d};
}

// Every picture the device service asks the display program to show, under
// the names it uses.
std::vector<Badge> allBadges() {
    using glyph::Key;
    // Makes 32 badges: 3 profiles, 2 modes, 12 macro keys, 5 lighting effects, 2 × 2 custom
    // patterns, 1 saved, and 5 brightness levels. The file names are the ones the pictures are
    // requested under, so they must stay as written. Loop counters are captured by value because
    // each std::function outlives its loop.
    std::vector<Badge> badges;
    for (int n = 1; n <= 3; ++n)
        badges.push_back({QStringLiteral("Profile_%1.png").arg(n),
                          [n](QPainter& p, QPointF c) { glyph::profile(p, c, n); }, QStringLiteral("PROFILE %1").arg(n),
                          pips(n, 3)});
    badges.push_back({"Normal_mode.png", glyph::keyboard, "NORMAL MODE", text("STANDARD KEYBOARD")});
    badges.push_back({"Gamming_mode.png", glyph::crosshair, "GAME MODE", text("MACRO KEYS ACTIVE")});
    for (int g = 1; g <= 12; ++g)
        badges.push_back({QStringLiteral("Macro-G%1.png").arg(g), [g](QPainter& p, QPointF c) { glyph::macroKey(p, c, g); },
                          "MACRO KEY", pips(g, 12)});

    const Footer effect = text("LIGHTING EFFECT");
    // Returns a painter that holds its own copy of the grid, so every badge keeps its own pattern.
    const auto grid = [](glyph::KeyGrid keys) { return [keys](QPainter& p, QPointF c) { glyph::keyGrid(p, c, keys); }; };
    badges.push_back({"Led_Mode_Default.png", grid(allKeys(Key::Lit)), "ALWAYS ON", effect});
    badges.push_back({"Led_Mode_SINGLE_LIGHT.png", grid(withCentre(Key::Dark, Key::PressedLit)), "LIGHT ON PRESS", effect});
    badges.push_back({"Led_Mode_SINGLE_BLACK.png", grid(withCentre(Key::Lit, Key::PressedDark)), "DARK ON PRESS", effect});
    badges.push_back({"Led_Mode_PULSE.png", glyph::breathing, "BREATHING", effect});
    badges.push_back({"Led_Mode_MARQUEE.png", glyph::marquee, "MARQUEE", effect});

    // cm 0 and 1 give the suffixes 1 and 2. The plain badge and the recording badge capture the
    // same pattern.
    for (int cm = 0; cm < 2; ++cm) {
        const glyph::KeyGrid pattern = customPattern(cm);
        badges.push_back({QStringLiteral("Led_Mode_CM%1.png").arg(cm + 1), grid(pattern),
                          QStringLiteral("CUSTOM %1").arg(cm + 1), text("CUSTOM LIGHTING")});
        badges.push_back({QStringLiteral("Led_Mode_CM%1_Record.png").arg(cm + 1),
                          [pattern](QPainter& p, QPointF c) { glyph::recording(p, c, pattern); },
                          QStringLiteral("EDIT CUSTOM %1").arg(cm + 1), text("PRESS KEYS TO LIGHT THEM")});
    }
    badges.push_back({"Led_Mode_CM_RecordStop.png", glyph::saved, "PATTERN SAVED", text("CUSTOM LIGHTING")});

    // Levels 0..4 give 0, 25, 50, 75 and 100 percent, as in "Led_50%.png". The footer lights
    // `level` of the four segments; its count of 4 is not read.
    for (int level = 0; level <= 4; ++level)
        badges.push_back({QStringLiteral("Led_%1%.png").arg(level * 25),
                          [level](QPainter& p, QPointF c) { glyph::brightness(p, c, level); },
                          QStringLiteral("BRIGHTNESS %1%").arg(level * 25), {Footer::LevelSegments, {}, level, 4}});
    return badges;
}

}  // namespace

// writePicture is called before `&& written`, so a failure never skips the remaining badges; it
// only turns the result false.
bool writeOsdPictures(const QDir& programFolder) {
    bool written = true;
    for (const Badge& badge : allBadges())
        written = writePicture(programFolder, QStringLiteral("OSD/") + badge.file, badgePicture(badge), "PNG") && written;
    return written;
}

}  // namespace zr::skingen
