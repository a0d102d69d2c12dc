/*
 * Tests the macro list box: the fixed-width text of a line built from a name and a delay, the line
 * and column a double-click reports to the owner window, and where the arrow and the two columns
 * are painted. The fixture puts the list inside a recording window with two lines, a press of
 * "Shift" with delay 25 and a release of "A" with delay 0. It then shows the window and waits
 * until it is exposed, so that clicks and grabs see real geometry.
 */
#include "config/pages/macro_list_box.hpp"

#include "config/skin/control_messages.hpp"
#include "support/recording_window.hpp"

#include <gtest/gtest.h>

#include <QTest>

namespace zr::config {
namespace {

class MacroListBoxTest : public ::testing::Test {
protected:
    MacroListBoxTest() : list(&window, ZR_BIN_DIR) {
        window.resize(400, 200);
        list.setGeometry(10, 10, 330, 150);
        // The delay is passed in the units the list stores, and LineText writes it in
        // milliseconds.
        list.AddString(CMacroListBox::LineText(QStringLiteral("Shift"), 25));
        list.SetItemData(0, CMacroListBox::kPressIcon);
        list.AddString(CMacroListBox::LineText(QStringLiteral("A"), 0));
        list.SetItemData(1, CMacroListBox::kReleaseIcon);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    test::RecordingWindow window;
    CMacroListBox list;
};

TEST(MacroLine, NameAndDelayInMillisecondsInTheirFixedWidths) {
    // "Shift" is padded to 14 characters and followed by a comma, and delay 51 is written as "510"
    // padded to 6 characters.
    EXPECT_EQ(CMacroListBox::LineText(QStringLiteral("Shift"), 51), QStringLiteral("Shift         ,510   "));
    // A name longer than its field is not cut; the line just grows, and 65535 becomes "655350",
    // which fills the six places exactly.
    EXPECT_EQ(CMacroListBox::LineText(QStringLiteral("A_rather_long_name"), 65535),
              QStringLiteral("A_rather_long_name,655350"));
}

TEST_F(MacroListBoxTest, ADoubleClickTellsTheLineAndTheColumn) {
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(60, 30));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(160, 5));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(160, 120));  // below the last line
    // The messages are posted, so they reach the recording window only once they are delivered
    // here.
    window.deliverPosted();
    const auto clicks = window.withNumber(msg::kMacroLineDoubleClick);
    ASSERT_EQ(clicks.size(), 2u);
    // wParam carries the line and lParam the column: 0 is the name column and 1 is the delay
    // column.
    EXPECT_EQ(clicks[0].wParam, 1);
    EXPECT_EQ(clicks[0].lParam, 0);
    EXPECT_EQ(clicks[1].wParam, 0);
    EXPECT_EQ(clicks[1].lParam, 1);
}

TEST_F(MacroListBoxTest, TheArrowSitsFifteenPixelsInAndTheColumnsAtTheirPlaces) {
    const QImage shot = list.viewport()->grab().toImage();
    // Counts the pixels in the half-open box [x0, x1) by [y0, y1) whose RGB is not black; the mask
    // drops alpha.
    const auto coloured = [&](int x0, int x1, int y0, int y1) {
        int found = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((shot.pixel(x, y) & 0xFFFFFF) != 0) ++found;
        return found;
    };
    // Nothing is painted left of x 15, and the arrow lies between 15 and 28 on the first line.
    EXPECT_EQ(coloured(0, 15, 0, 50), 0);
    EXPECT_GT(coloured(15, 28, 6, 19), 0);
    EXPECT_EQ(coloured(28, 45, 0, 50), 0);
    EXPECT_GT(coloured(45, 140, 0, 25), 0);
    EXPECT_EQ(coloured(120, 145, 0, 50), 0);
    EXPECT_GT(coloured(145, 200, 0, 25), 0);   // "250"
    EXPECT_GT(coloured(145, 200, 25, 50), 0);  // "0"
}

}  // namespace
}  // namespace zr::config
