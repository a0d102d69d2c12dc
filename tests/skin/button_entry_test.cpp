#include "config/skin/button_entry.hpp"

#include <gtest/gtest.h>

namespace zr::skin {
namespace {

struct EntryCase {
    const char16_t* entry;
    ButtonEntry expected;
};

class ParseButtonEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ParseButtonEntryTest, ReadsRectangleToggleAndTooltip) {
    const EntryCase& c = GetParam();
    const ButtonEntry parsed = ParseButtonEntry(QStringView(c.entry));
    EXPECT_EQ(parsed.left, c.expected.left);
    EXPECT_EQ(parsed.top, c.expected.top);
    EXPECT_EQ(parsed.right, c.expected.right);
    EXPECT_EQ(parsed.bottom, c.expected.bottom);
    EXPECT_EQ(parsed.toggle, c.expected.toggle);
    EXPECT_EQ(parsed.tooltip.toStdString(), c.expected.tooltip.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ParseButtonEntryTest,
    ::testing::Values(
        EntryCase{u"OK,10,20,30,40,Help,TRUE", {10, 20, 40, 60, true, "Help"}},
        EntryCase{u"OK,10,20,30,40,Help,FALSE", {10, 20, 40, 60, false, "Help"}},
        // Without a comma the whole entry is read for the numbers and there is no tooltip.
        EntryCase{u"10", {10, 0, 10, 0, false, ""}},
        EntryCase{u"OK,1,2,3,4", {1, 2, 4, 6, false, "3"}},
        // "TRUE" anywhere after the first comma, even inside the tooltip; the name does not count.
        EntryCase{u"TRUE,1,2,3,4,Hit TRUE here,x", {1, 2, 4, 6, true, "Hit TRUE here"}},
        EntryCase{u"TRUE,1,2,3,4,Tip,x", {1, 2, 4, 6, false, "Tip"}},
        EntryCase{u"K,1,2,3,4,true,x", {1, 2, 4, 6, false, "true"}},
        // Numbers as the C library reads them: spaces and a sign before the digits.
        EntryCase{u"K, 5,-6,+7, 8,Tip,", {5, -6, 12, 2, false, "Tip"}},
        // Reading stops at the first number that is not there; the rest stay 0.
        EntryCase{u"K,5,x,7,8,Tip,", {5, 0, 5, 0, false, "Tip"}},
        EntryCase{u"K,5 ,6,7,8,Tip,", {5, 0, 5, 0, false, "Tip"}},
        EntryCase{u"", {0, 0, 0, 0, false, ""}},
        EntryCase{u",,,", {0, 0, 0, 0, false, ""}},
        // Numbers beyond 32 bits are held at the limit instead of wrapping.
        EntryCase{u"K,99999999999,0,99999999999,1,,", {2147483647, 0, 2147483647, 1, false, ""}},
        EntryCase{u"K,-2147483648,0,-5,1,,", {-2147483647 - 1, 0, -2147483647 - 1, 1, false, ""}}));

TEST(ButtonEntry, RectangleNeverHasANegativeSize) {
    EXPECT_EQ(ParseButtonEntry(u"K,10,20,30,40,,").rect(), QRect(10, 20, 30, 40));
    EXPECT_EQ(ParseButtonEntry(u"K,10,20,-30,-40,,").rect().size(), QSize(0, 0));
    // Far-off values give a rectangle that can still be measured.
    const QRect far = ParseButtonEntry(u"K,-99999999999,0,99999999999,99999999999,,").rect();
    EXPECT_EQ(far.left(), -(1 << 24));
    EXPECT_EQ(far.width(), 1 << 24);
    EXPECT_EQ(far.height(), 1 << 24);
}

}  // namespace
}  // namespace zr::skin
