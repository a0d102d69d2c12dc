/*
 * Paints each control's caption into a window's normal and over backgrounds according to a table
 * of rules, and builds that table for the main window. Callers paint the backgrounds first and cut
 * the buttons from them afterwards, so the captions become part of each button's pictures.
 */
#include "config/skin/caption_table.hpp"

#include "config/skin/captions.hpp"
#include "config/skin/skin_fonts.hpp"

#include <QPainter>

namespace zr::skin {
namespace {

void paintPlain(QPainter& painter, const SkinDocuments& documents, QStringView section, const CaptionRule& rule) {
    DrawCaption(painter, Qt::white, PlainCaptionFont(documents, rule.extraPoints), documents, section, rule.key,
                kAlignCentre, rule.dx, 0);
}

}  // namespace

void PaintCaptionTable(QImage& normal, QImage& over, const SkinDocuments& documents, QStringView section,
                       std::span<const CaptionRule> rules) {
    // A null image is skipped, so either background may be absent.
    if (!normal.isNull()) {
        QPainter painter(&normal);
        for (const CaptionRule& rule : rules) paintPlain(painter, documents, section, rule);
    }
    if (!over.isNull()) {
        QPainter painter(&over);
        // On the over background only rules marked for glow change their look; every other rule is
        // painted exactly as on the normal background.
        for (const CaptionRule& rule : rules) {
            if (rule.glowWhenOver)
                DrawGlowCaption(painter, documents, section, rule.key, rule.glowSize);
            else
                paintPlain(painter, documents, section, rule);
        }
    }
}

std::vector<CaptionRule> MainWindowCaptionRules(const SkinDocuments& documents) {
    const int glow = GlowCaptionSize(documents);
    std::vector<CaptionRule> rules;
    // The mode buttons stay plain on both backgrounds and are shifted 8 pixels right.
    for (const char* key : {"BUTTON_NORMAL", "BUTTON_GAME"}) rules.push_back({QString::fromLatin1(key), 0, 8, false, 0});
    // These controls use a plain font one point larger and a glow one pixel larger than the skin's
    // glow size.
    for (const char* key : {"BUTTON_MACRO", "BUTTON_ASSIGN", "BUTTON_LIGHT", "BUTTON_DEMO", "PROFILE_1", "PROFILE_2",
                            "PROFILE_3"})
        rules.push_back({QString::fromLatin1(key), 1, 0, true, glow + 1});
    for (const char* key : {"BUTTON_IMPORT", "BUTTON_EXPORT", "BUTTON_LOAD"})
        rules.push_back({QString::fromLatin1(key), 0, 0, true, glow});
    // The dialog controls use a fixed 12-pixel glow whatever the skin sets.
    for (const char* key : {"BUTTON_APPLY", "BUTTON_OK", "BUTTON_CANCEL", "BUTTON_RESET"})
        rules.push_back({QString::fromLatin1(key), 0, 0, true, 12});
    return rules;
}

}  // namespace zr::skin
