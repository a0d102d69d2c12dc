/*
 * Tests the caption rules built for the main window and the painting of a table of captions onto
 * two copies of one background. MainWindowCaptionRules gives per-key extra points, horizontal
 * offset and glow settings from the skin documents. PaintCaptionTable then draws each rule's
 * string-table text inside that key's button rectangle: plain on the normal image, and glowing on
 * the over image for rules that glow when hovered.
 */
#include "config/skin/caption_table.hpp"

#include "skin_fixture.hpp"

#include <gtest/gtest.h>

namespace zr::skin {
namespace {

// Linear search by key that returns null when the key is absent, so the test can report the
// missing key instead of crashing.
const CaptionRule* ruleFor(const std::vector<CaptionRule>& rules, const char* key) {
    for (const auto& rule : rules)
        if (rule.key == QLatin1String(key)) return &rule;
    return nullptr;
}

TEST(MainWindowCaptions, FontsAndGlowSizesPerControl) {
    const test::SkinFolder folder;
    // FONT_SIZE is set to 14, and BUTTON_LOAD is the one checked rule whose expected glow size
    // equals it; only six of the sixteen rules are checked.
    const auto rules = MainWindowCaptionRules(folder.documents({}, {}, {{{u"GLOBAL", u"FONT_SIZE"}, u"14"}}));
    ASSERT_EQ(rules.size(), 16u);
    struct Expected {
        const char* key;
        int extraPoints, dx;
        bool glow;
        int glowSize;
    };
    for (const Expected& e : {Expected{"BUTTON_NORMAL", 0, 8, false, 0}, Expected{"BUTTON_GAME", 0, 8, false, 0},
                              Expected{"BUTTON_MACRO", 1, 0, true, 15}, Expected{"PROFILE_3", 1, 0, true, 15},
                              Expected{"BUTTON_LOAD", 0, 0, true, 14}, Expected{"BUTTON_RESET", 0, 0, true, 12}}) {
        const CaptionRule* rule = ruleFor(rules, e.key);
        ASSERT_NE(rule, nullptr) << e.key;
        EXPECT_EQ(rule->extraPoints, e.extraPoints) << e.key;
        EXPECT_EQ(rule->dx, e.dx) << e.key;
        EXPECT_EQ(rule->glowWhenOver, e.glow) << e.key;
        EXPECT_EQ(rule->glowSize, e.glowSize) << e.key;
    }
}

TEST(PaintCaptionTable, PlainOnTheNormalBackgroundAndGlowingOnTheOverOne) {
    const test::SkinFolder folder;
    const SkinDocuments documents = folder.documents(
        {}, {{{u"MAIN", u"BUTTON_OK"}, u"OK,0,0,100,40,,"}, {{u"MAIN", u"BUTTON_GAME"}, u"G,0,40,100,40,,"}},
        {{{u"MAIN", u"BUTTON_OK"}, u"OK"}, {{u"MAIN", u"BUTTON_GAME"}, u"GAME"}});
    QImage normal = test::filled(100, 80, 0xFF000000);
    QImage over = normal;
    // The first rule glows on hover and the second is plain and shifted by 8, so the two 40-pixel
    // bands of the picture cover both paths.
    const CaptionRule rules[] = {{QStringLiteral("BUTTON_OK"), 0, 0, true, 20}, {QStringLiteral("BUTTON_GAME"), 0, 8, false, 0}};
    PaintCaptionTable(normal, over, documents, u"MAIN", rules);

    // Counts the pixels in one 40-row band whose red is above 8 and more than twice the blue;
    // these tests use that to tell glow from plain text.
    auto reddish = [](const QImage& image, int top) {
        int found = 0;
        for (int y = top; y < top + 40; ++y)
            for (int x = 0; x < 100; ++x)
                if (qRed(image.pixel(x, y)) > 8 && qRed(image.pixel(x, y)) > 2 * qBlue(image.pixel(x, y))) ++found;
        return found;
    };
    EXPECT_EQ(reddish(normal, 0), 0);
    EXPECT_GT(reddish(over, 0), 50);
    EXPECT_EQ(reddish(over, 40), 0);
    EXPECT_EQ(normal.copy(0, 40, 100, 40), over.copy(0, 40, 100, 40));  // plain on both
    // The plain band must still differ from pure black, which proves the plain caption was really
    // drawn.
    EXPECT_NE(normal.copy(0, 40, 100, 40), test::filled(100, 40, 0xFF000000));
}

}  // namespace
}  // namespace zr::skin
