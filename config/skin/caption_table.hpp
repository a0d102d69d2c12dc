#pragma once

#include "config/skin/skin_documents.hpp"

#include <QImage>

#include <span>
#include <vector>

namespace zr::skin {

// How one control's caption is painted into a window's two backgrounds
// before its buttons are cut from them: plain, centred and white on the
// normal background; plain again or glowing on the over background.
struct CaptionRule {
    QString key;
    int extraPoints = 0;  // plain font: "FONT_SIZE2" plus this many points
    int dx = 0;           // plain captions are moved this many pixels right
    bool glowWhenOver = false;
    int glowSize = 0;
};

void PaintCaptionTable(QImage& normal, QImage& over, const SkinDocuments& documents, QStringView section,
                       std::span<const CaptionRule> rules);

// The main window's table: mode, page and profile controls, file controls
// and the dialog controls, each with its fonts and glow sizes.
std::vector<CaptionRule> MainWindowCaptionRules(const SkinDocuments& documents);

}  // namespace zr::skin
