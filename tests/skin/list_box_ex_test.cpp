/*
 * Tests CListBoxEx, a list widget that paints its own items, through a subclass that records which
 * items are drawn and exposes FillItem. The fixture shows a 160 by 120 list of five 15-pixel items
 * inside a recording window, and gives the list a folder holding bitmap 131, so item data can name
 * an icon. Mouse moves and leave events go straight to the viewport. Clicks post notifications
 * that the tests collect from the parent and from an optional notify window, and the painting
 * tests grab the widget and inspect pixels row by row.
 */
#include "config/skin/list_box_ex.hpp"

#include "config/skin/control_messages.hpp"
#include "config/skin/program_resources.hpp"
#include "platform/qt/message_event.hpp"
#include "skin_fixture.hpp"
#include "support/recording_window.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <functional>
#include <map>
#include <optional>

namespace zr::skin {
namespace {

// Colours are given as 0xRRGGBB without alpha, because pixels read back are masked with 0xFFFFFF
// before they are compared.
constexpr QRgb kBackground = 0x000050;
constexpr QRgb kHighlight = 0x063978;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr int kRow = 15;  // the default item height

// 16 x 16 on black: a red square inside the top-left 13 x 13 and a green
// pixel outside it, which must never show.
QImage arrowBitmap() {
    QImage bitmap = test::filled(16, 16, 0xFF000000);
    for (int y = 2; y <= 10; ++y)
        for (int x = 2; x <= 10; ++x) bitmap.setPixel(x, y, kRed);
    bitmap.setPixel(14, 14, 0x00FF00);
    return bitmap;
}

// Counts the items it draws, and lets the tests see the fill rules.
class CountingListBox : public CListBoxEx {
public:
    using CListBoxEx::CListBoxEx;
    using CListBoxEx::FillItem;
    // Draw count per item index since the last clear; it shows that hovering repaints only the
    // items whose look changed.
    std::map<int, int> drawn;

    void DrawItem(QPainter& painter, const ListItemDraw& item) override {
        ++drawn[item.index];
        // Calls the base after counting, so the grabbed picture is still the real drawing.
        CListBoxEx::DrawItem(painter, item);
    }
};

// Alpha is masked off to match the way the tests compare pixels.
QRgb buttonShadow() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Dark).rgb() & 0xFFFFFF; }

class ListBoxTest : public ::testing::Test {
protected:
    ListBoxTest() {
        // The list looks up numbered bitmaps under this folder; 131 is the icon used by the icon
        // tests.
        std::filesystem::create_directories(folder.path() / "res");
        arrowBitmap().save(QString::fromStdString((folder.path() / "res" / "131.bmp").string()), "BMP");
        window.resize(220, 180);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        list.setGeometry(10, 10, 160, 120);
        list.backgroundBrush = QBrush(QColor::fromRgb(kBackground));
        list.highlightColour = kHighlight;
        list.textColour = kWhite;
        // Five items give rows 0 to 4; the click table uses row 5 for a point below the last item.
        for (int i = 0; i < 5; ++i) list.AddString(QStringLiteral("HHH %1").arg(i));
        list.show();
    }

    // The point at x 60 in the vertical middle of a row, in viewport coordinates, worked out from
    // the default item height.
    static QPoint middleOf(int row) { return {60, row * kRow + kRow / 2}; }

    // The move event is built by hand with no buttons held, so the list sees pure hover.
    void move(QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, list.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(list.viewport(), &event);
    }
    void click(Qt::MouseButton button, QPoint at) {
        // Moves first, as a real mouse would, so hover state is current when the press arrives.
        move(at);
        QTest::mousePress(list.viewport(), button, {}, at);
        QTest::mouseRelease(list.viewport(), button, {}, at);
    }
    // Waits for the repaint that the last changes asked for.
    void repainted() {
        // Clears the counts first, so only drawing done after this point counts; fails if nothing
        // is painted within five seconds.
        list.drawn.clear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.drawn.empty(); }, 5000));
    }
    QImage shown() { return list.grab().toImage(); }
    QRgb shownAt(QPoint at) { return shown().pixel(at) & 0xFFFFFF; }

    test::TempFolder folder;
    test::RecordingWindow window;
    CountingListBox list{&window, folder.path()};
};

constexpr std::int64_t kHandle = -2;  // stands for the list's own handle in the table

// One click scenario: a setup that adjusts the list and may set its notify window, the button and
// row clicked, the messages expected at the parent and at the notify window in order, and the
// selection afterwards.
struct NotifyCase {
    const char* name;
    std::function<void(CListBoxEx&, QWidget& notify)> setUp;
    Qt::MouseButton button;
    int row;  // 5: below the last item
    std::vector<platform::Message> toParent;
    std::vector<platform::Message> toNotifyWindow;
    int selectedAfter;
};

class ListBoxNotifyTest : public ListBoxTest, public ::testing::WithParamInterface<NotifyCase> {};

// Equal only when the sizes match and each message's number, wParam and lParam agree in order;
// other fields are ignored.
bool sameMessages(const std::vector<platform::Message>& got, const std::vector<platform::Message>& want) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i].message != want[i].message || got[i].wParam != want[i].wParam || got[i].lParam != want[i].lParam)
            return false;
    return true;
}

TEST_P(ListBoxNotifyTest, PostsExactlyTheNotificationsOfTheClick) {
    const NotifyCase& c = GetParam();
    test::RecordingWindow notify;
    // Item data alternates between 131 and 132, so a right click on row 1 carries 132, as the
    // notify-window case expects.
    for (int i = 0; i < list.count(); ++i) list.SetItemData(i, 131 + i % 2);
    c.setUp(list, notify);
    click(c.button, middleOf(c.row));
    // Posted messages are delivered here, so both received lists are complete before the
    // comparison.
    window.deliverPosted();
    notify.deliverPosted();

    auto expected = c.toParent;
    for (auto& m : expected)
        if (m.lParam == kHandle) m.lParam = platform::handleOf(&list);
    EXPECT_TRUE(sameMessages(window.received, expected)) << window.received.size() << " messages to the parent";
    EXPECT_TRUE(sameMessages(notify.received, c.toNotifyWindow)) << notify.received.size() << " to the notify window";
    EXPECT_EQ(list.GetCurSel(), c.selectedAfter);
}

const auto kNothing = [](CListBoxEx&, QWidget&) {};
// Right clicks are off until rightClickOff is cleared; the second helper also routes right-click
// notifications to the test's notify window.
const auto kRightClicksOn = [](CListBoxEx& l, QWidget&) { l.rightClickOff = false; };
const auto kRightClicksToNotify = [](CListBoxEx& l, QWidget& n) {
    l.rightClickOff = false;
    l.notifyWindow = &n;
};
// Read together: a left click on an item posts two messages with the row and the list's handle. A
// right click posts one message with the row, carrying the item data at the notify window and 0 at
// the parent. Item data of -1 selects without posting. A click below the last item, a click with
// the mouse disabled, a right click while right clicks are off, and a middle click all select
// nothing and post nothing.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ListBoxNotifyTest,
    ::testing::Values(
        NotifyCase{"LeftOnItem", kNothing, Qt::LeftButton, 2,
                   {{0x3402, 2, kHandle, 0, {}}, {0x3403, 2, kHandle, 0, {}}}, {}, 2},
        NotifyCase{"LeftBelowTheLastItem", kNothing, Qt::LeftButton, 5, {}, {}, -1},
        NotifyCase{"LeftWithMouseDisabled", [](CListBoxEx& l, QWidget&) { l.mouseDisabled = true; }, Qt::LeftButton,
                   2, {}, {}, -1},
        NotifyCase{"RightIsOffByDefault", kNothing, Qt::RightButton, 1, {}, {}, -1},
        NotifyCase{"RightToTheParentWithoutData", kRightClicksOn, Qt::RightButton, 1, {{0x3400, 1, 0, 0, {}}}, {}, 1},
        NotifyCase{"RightToTheNotifyWindowWithData", kRightClicksToNotify, Qt::RightButton, 1, {},
                   {{0x3400, 1, 132, 0, {}}}, 1},
        NotifyCase{"RightOnDataMinusOneSelectsButTellsNobody",
                   [](CListBoxEx& l, QWidget& n) {
                       kRightClicksToNotify(l, n);
                       l.SetItemData(3, -1);
                   },
                   Qt::RightButton, 3, {}, {}, 3},
        NotifyCase{"RightBelowTheLastItem", kRightClicksOn, Qt::RightButton, 5, {}, {}, -1},
        NotifyCase{"RightWithMouseDisabled",
                   [](CListBoxEx& l, QWidget& n) {
                       kRightClicksToNotify(l, n);
                       l.mouseDisabled = true;
                   },
                   Qt::RightButton, 1, {}, {}, -1},
        NotifyCase{"MiddleDoesNothing", kRightClicksOn, Qt::MiddleButton, 1, {}, {}, -1}),
    [](const auto& named) { return std::string(named.param.name); });

// Counts the key presses that get past the list to its parent.
class KeyCounter : public QObject {
public:
    int keys = 0;

protected:
    // Returns false so the key still reaches the window; the filter only counts.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) ++keys;
        return false;
    }
};

TEST_F(ListBoxTest, ItemFontHasACellOfFourteenPixels) {
    EXPECT_EQ(QFontMetrics(list.itemFont).height(), 14);
}

TEST_F(ListBoxTest, KeysDoNothingUnlessAllowed) {
    KeyCounter counter;
    window.installEventFilter(&counter);
    list.keepParent = true;
    list.setFocus();
    list.SetCurSel(1);
    // While keysAllowed is false, Down, End, Escape and Tab all leave the selection, the focus and
    // the parent untouched.
    for (const auto key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Escape, Qt::Key_Tab}) QTest::keyClick(&list, key);
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_TRUE(list.hasFocus());
    EXPECT_EQ(counter.keys, 0);

    list.keysAllowed = true;
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.GetCurSel(), 2);
}

TEST_F(ListBoxTest, HoverRepaintsOnlyTheItemsThatChange) {
    move(middleOf(2));
    // Hovering sets both hoverIndex and lastHover and gives the list focus.
    EXPECT_EQ(list.hoverIndex, 2);
    EXPECT_EQ(list.lastHover, 2);
    EXPECT_TRUE(list.hasFocus());
    repainted();

    move(middleOf(3));
    repainted();
    // Moving from row 2 to row 3 redraws exactly those two rows, once each.
    EXPECT_EQ(list.drawn, (std::map<int, int>{{2, 1}, {3, 1}}));
    EXPECT_EQ(shownAt({150, middleOf(3).y()}), kHighlight);
    EXPECT_EQ(shownAt({150, middleOf(2).y()}), kBackground);

    // Moving within the item changes nothing; leaving the list repaints the hovered item.
    move(middleOf(3) + QPoint(20, 1));
    leave();
    repainted();
    EXPECT_EQ(list.drawn, (std::map<int, int>{{3, 1}}));
    EXPECT_EQ(list.hoverIndex, -1);
    EXPECT_EQ(shownAt({150, middleOf(3).y()}), kBackground);

    // Below the last item only the hover ends.
    move(middleOf(1));
    move({60, 5 * kRow + 10});
    EXPECT_EQ(list.hoverIndex, -1);
    // lastHover keeps the last item the mouse was over after hoverIndex returns to -1.
    EXPECT_EQ(list.lastHover, 1);
}

TEST_F(ListBoxTest, GridLinesLieAtFixedClientRows) {
    // For each gridMode, which fixed client positions carry the grid colour: mode 0 draws lines
    // and the column, mode 1 nothing at all, and mode 2 lines further down but no column.
    struct GridCase {
        int mode;
        bool itemLine;         // y = 14, across the items
        bool sixthLine;        // y = 89, below the three items
        bool seventhLine;      // y = 104
        bool column;           // x = 100 inside item 0
    };
    for (const GridCase c : {GridCase{0, true, true, false, true}, GridCase{1, false, false, false, false},
                             GridCase{2, true, true, true, false}}) {
        SCOPED_TRACE(c.mode);
        while (list.count() > 3) delete list.takeItem(list.count() - 1);
        list.gridMode = c.mode;
        const QImage image = shown();
        const auto isGrid = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == CListBoxEx::kGridColour; };
        EXPECT_EQ(isGrid(150, 14), c.itemLine);
        EXPECT_EQ(isGrid(150, 89), c.sixthLine);
        EXPECT_EQ(isGrid(150, 104), c.seventhLine);
        EXPECT_EQ(isGrid(100, 5), c.column);
        EXPECT_EQ(isGrid(100, 200 - 90), c.column);  // the column runs on below the items
        // Row 13 and column 99 sit just before the line and the column, which pins where each
        // begins.
        EXPECT_FALSE(isGrid(150, 13));
        EXPECT_FALSE(isGrid(99, 5));
        if (c.mode == 1) {
            int found = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) found += isGrid(x, y) ? 1 : 0;
            EXPECT_EQ(found, 0);
        }
    }
}

// The leftmost pixel of the row's text: neither background nor icon colour.
int textStart(const QImage& image, int row) {
    for (int x = 0; x < image.width(); ++x)
        for (int y = row * kRow; y < (row + 1) * kRow; ++y) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            if (p != kBackground && p != kRed) return x;
        }
    return -1;
}

// The columns of the row that hold text.
int textWidth(const QImage& image, int row) {
    // Spans from the first to the last column that holds any non-background pixel; a row with none
    // gives a negative width.
    int first = image.width(), last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = row * kRow; y < (row + 1) * kRow; ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) != kBackground) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last - first + 1;
}

TEST_F(ListBoxTest, ADoubledAmpersandShowsOne) {
    list.gridMode = 1;
    list.item(0)->setText(QStringLiteral("&&"));
    const int ampersand = QFontMetrics(list.itemFont).horizontalAdvance(u'&');
    // No wider than one ampersand's advance plus a pixel, yet wider than two pixels, so exactly
    // one character is drawn, not two and not none.
    EXPECT_LE(textWidth(shown(), 0), ampersand + 1);
    EXPECT_GT(textWidth(shown(), 0), 2);
}

TEST_F(ListBoxTest, IconsAreDrawnWithBlackTransparentAndMoveTheText) {
    list.gridMode = 1;
    list.SetItemData(0, 131);  // an icon
    list.SetItemData(1, 1);    // an empty icon place
    list.SetItemData(3, 999);  // no such bitmap: no icon, text indented as if there were one
    QImage image = shown();
    // The icon is drawn 5 pixels in from the left, with red at its corners 2,2 and 10,10.
    EXPECT_EQ(image.pixel(5 + 2, 2) & 0xFFFFFF, kRed);
    EXPECT_EQ(image.pixel(5 + 10, 10) & 0xFFFFFF, kRed);
    EXPECT_EQ(image.pixel(5, 0) & 0xFFFFFF, kBackground);             // black is transparent
    EXPECT_EQ(image.pixel(5 + 14, 14) & 0xFFFFFF, kBackground);       // outside the 13 x 13 corner
    EXPECT_EQ(image.pixel(5 + 2, 3 * kRow + 2) & 0xFFFFFF, kBackground);
    const auto near = [](int start, int expected) { return start >= expected && start <= expected + 2; };
    // Text after an icon place starts near 13 + 16 = 29 and plain text at 5; near allows up to two
    // pixels of slack.
    EXPECT_PRED2(near, textStart(image, 0), 13 + 16);
    EXPECT_PRED2(near, textStart(image, 1), 13 + 16);
    EXPECT_PRED2(near, textStart(image, 2), 5);
    EXPECT_PRED2(near, textStart(image, 3), 13 + 16);

    list.noIndent = true;
    list.SetItemData(0, 0);
    image = shown();
    // With noIndent, plain text starts at 0 and text after an icon place at 13.
    EXPECT_PRED2(near, textStart(image, 0), 0);
    EXPECT_PRED2(near, textStart(image, 1), 13);
}

TEST_F(ListBoxTest, TextColoursFollowHoverAndState) {
    list.gridMode = 1;
    // True when any pixel of the row has exactly that colour; each call grabs a fresh picture
    // after the change before it.
    const auto hasColour = [&](int row, QRgb colour) {
        const QImage image = shown();
        for (int y = row * kRow; y < (row + 1) * kRow; ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == colour) return true;
        return false;
    };
    EXPECT_TRUE(hasColour(1, kWhite));
    move(middleOf(1));
    // Hover replaces the row's normal text colour with kHoverTextColour.
    EXPECT_TRUE(hasColour(1, CListBoxEx::kHoverTextColour));
    EXPECT_FALSE(hasColour(1, kWhite));
    list.setEnabled(false);
    // A disabled list draws its text in the button-shadow colour.
    EXPECT_TRUE(hasColour(2, buttonShadow()));
}

using A = ListItemDraw;
constexpr QRgb kHoverText = CListBoxEx::kHoverTextColour;
constexpr QRgb kFocusText = 0x010203;
constexpr QRgb kShadowText = 0xFF000000;  // the system's button-shadow colour, known only once the application runs

// Inputs to one FillItem call and its expected result; before the call the cursor is put on item 0
// or on item 4, and the fill is checked at one point of the canvas.
struct FillCase {
    const char* name;
    bool selectionMode;
    bool cursorOnItem;
    unsigned action;
    bool selected;
    bool focused;
    bool disabled;
    std::optional<QRgb> fill;  // none: the item is left as it was
    QRgb text;
};

class ListBoxFillTest : public ListBoxTest, public ::testing::WithParamInterface<FillCase> {};

// In selectionMode the fill follows the selection: selected items are highlighted, unselected
// items drawn whole are left alone, and a select change paints the brush. Otherwise the fill
// follows the cursor, and on a focus change of a selected item, gaining focus paints the brush and
// losing it the highlight. The text uses the hover colour under the cursor, highlightTextColour on
// a selected item's focus change, and the shadow colour when disabled.
TEST_P(ListBoxFillTest, FillAndTextColour) {
    const FillCase& c = GetParam();
    list.selectionMode = c.selectionMode;
    list.highlightTextColour = kFocusText;
    move(c.cursorOnItem ? middleOf(0) : middleOf(4));
    // A colour that no rule paints, so an unchanged pixel shows that FillItem left the item alone.
    constexpr QRgb kUntouched = 0x090909;
    QImage canvas = test::filled(160, 20, 0xFF000000 | kUntouched);
    QPainter painter(&canvas);
    const QRgb text =
        list.FillItem(painter, {0, list.GetItemRect(0), c.action, c.selected, c.focused, c.disabled, 0});
    painter.end();
    EXPECT_EQ(canvas.pixel(150, 5) & 0xFFFFFF, c.fill.value_or(kUntouched));
    // kShadowText marks cases whose expected colour is the palette's shadow, which is read only
    // here.
    EXPECT_EQ(text, c.text == kShadowText ? buttonShadow() : c.text);
}

// Fields: selectionMode, cursor on the item, action, selected, focused, disabled; fill, text colour.
INSTANTIATE_TEST_SUITE_P(
    States, ListBoxFillTest,
    ::testing::Values(
        FillCase{"SelectedIsHighlighted", true, false, A::DrawEntire, true, false, false, kHighlight, kWhite},
        FillCase{"UnselectedIsLeftAlone", true, false, A::DrawEntire, false, false, false, std::nullopt, kWhite},
        FillCase{"DeselectedGetsTheBrush", true, false, A::SelectChange, false, false, false, kBackground, kWhite},
        FillCase{"HoveredOnlyColoursTheText", true, true, A::DrawEntire, false, false, false, std::nullopt, kHoverText},
        FillCase{"CursorOnItemHighlights", false, true, A::DrawEntire, false, false, false, kHighlight, kHoverText},
        FillCase{"CursorElsewhereGetsTheBrush", false, false, A::DrawEntire, true, false, false, kBackground, kWhite},
        FillCase{"SelectedGainingFocus", false, false, A::FocusChange, true, true, false, kBackground, kFocusText},
        FillCase{"SelectedLosingFocus", false, false, A::FocusChange, true, false, false, kHighlight, kFocusText},
        FillCase{"UnselectedFocusChangeIsPlain", false, false, A::FocusChange, false, true, false, kBackground, kWhite},
        FillCase{"DisabledTextIsShadowed", false, true, A::DrawEntire, false, false, true, kHighlight, kShadowText}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(ListBoxTest, LosingTheFocusClosesTheParentUnlessKept) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        QPointer<QWidget> dropDown = new QWidget;  // deletes itself when closed
        dropDown->setAttribute(Qt::WA_DeleteOnClose);
        dropDown->setGeometry(300, 100, 200, 100);
        // The list inside the drop-down takes keepParent from the loop; focus then moves to a
        // sibling line edit.
        auto* inside = new CListBoxEx(dropDown, folder.path());
        inside->keepParent = keep;
        auto* other = new QLineEdit(dropDown);
        other->move(0, 60);
        dropDown->show();
        dropDown->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dropDown));
        inside->setFocus();
        ASSERT_TRUE(inside->hasFocus());
        other->setFocus();
        // With keepParent set, the parent stays visible and is deleted here. Without it, losing
        // focus hides the parent at once, and its delete-on-close attribute removes it later.
        if (keep) {
            EXPECT_TRUE(dropDown->isVisible());
            delete dropDown.data();
        } else {
            EXPECT_TRUE(dropDown->isHidden());
            EXPECT_TRUE(QTest::qWaitFor([&] { return dropDown.isNull(); }, 5000));
        }
    }
}

TEST(ProgramBitmap, FindsTheNumberedBitmapOfTheProgramFolder) {
    const test::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "Res");
    arrowBitmap().save(QString::fromStdString((folder.path() / "Res" / "132.bmp").string()), "BMP");
    std::filesystem::create_directories(folder.path() / "Res" / "7.bmp");  // not a picture
    EXPECT_EQ(ProgramBitmap(folder.path(), 132).size(), QSize(16, 16));
    // A missing number, a folder in place of a file, zero, a negative number and 0x10000 + 132 all
    // give a null image; the last is null even though 132 exists, so the number is not cut to its
    // low 16 bits.
    EXPECT_TRUE(ProgramBitmap(folder.path(), 131).isNull());
    EXPECT_TRUE(ProgramBitmap(folder.path(), 7).isNull());
    EXPECT_TRUE(ProgramBitmap(folder.path(), 0).isNull());
    EXPECT_TRUE(ProgramBitmap(folder.path(), -1).isNull());
    EXPECT_TRUE(ProgramBitmap(folder.path(), 0x10000 + 132).isNull());
}

}  // namespace
}  // namespace zr::skin
