#include "config/skin/bmp_menu.hpp"

#include "config/skin/control_messages.hpp"
#include "platform/qt/message_event.hpp"
#include "skin_fixture.hpp"
#include "support/recording_window.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

namespace zr::skin {
namespace {

constexpr int kWidth = 120;

// Rows of 25 pixels, each row its own shade of blue, so the rows of an
// adjusted picture tell where they came from.
QImage rowPicture(int rows, int rowHeight = 25, int topInset = 0) {
    QImage image(kWidth, rows * rowHeight + 2 * topInset, QImage::Format_RGB32);
    image.fill(0xFF000000);
    for (int row = 0; row < rows; ++row)
        for (int y = 0; y < rowHeight; ++y)
            for (int x = 0; x < kWidth; ++x) image.setPixel(x, topInset + row * rowHeight + y, qRgb(0, 0, 10 + row * 20));
    return image;
}

int rowShade(const QImage& image, int y) { return (qBlue(image.pixel(5, y)) - 10) / 20; }

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        const auto menuFolder = folder.path() / "skins" / "Menu";  // "Skins\Menu\" is found without regard to case
        std::filesystem::create_directories(menuFolder);
        const auto save = [&](const std::string& name, const QImage& image) {
            // Exact colours: BMP content under the JPEG names (pictures are read by their content).
            image.save(QString::fromStdString((menuFolder / name).string()), "BMP");
        };
        save("ListNormal.jpg", rowPicture(5));
        save("ListOver.jpg", rowPicture(5));
        save("SubNormal.jpg", rowPicture(3));
        save("SubOver.jpg", rowPicture(3));
        owner.resize(300, 200);
    }

    // A top-level menu of `count` items with ids 4097, 4098, ...
    CBmpMenu& openMenu(int count, int atX = 100, int atY = 100) {
        CBmpMenu& menu = slot.open(&owner, documents);
        menu.SetMenuPictures(MenuPictures(documents, QStringLiteral("List")));
        menu.SetSubmenuPictures(MenuPictures(documents, QStringLiteral("Sub")));
        menu.x = atX;
        menu.y = atY;
        for (int i = 0; i < count; ++i) menu.AppendItem(QStringLiteral("Item %1").arg(i), 4097 + static_cast<std::uint32_t>(i));
        return menu;
    }

    static void hoverOver(CBmpMenu& menu, QPoint screenPoint) {
        platform::sendMessage(&menu, msg::kMouseMove, 0, msg::packPoint(screenPoint));
    }
    static QPoint centreOf(const QWidget& widget) { return widget.mapToGlobal(widget.rect().center()); }

    platform::Message nextChoice() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !owner.received.empty(); }, 5000));
        if (owner.received.empty()) return {};
        const platform::Message m = owner.received.front();
        owner.received.erase(owner.received.begin());
        return m;
    }

    test::SkinFolder folder;
    SkinDocuments documents = folder.documents({}, {}, {{{u"BUTTONPAGE", u"MACRO_SHORTCUT"}, u"Shortcut"}});
    test::RecordingWindow owner;
    MenuSlot slot;
};

TEST_F(MenuTest, RowsShareThePictureAndEachItemGetsAButton) {
    CBmpMenu& menu = openMenu(5);
    menu.Open();
    EXPECT_EQ(menu.itemHeight, 25);
    EXPECT_EQ(menu.rows(), 5);
    EXPECT_EQ(menu.geometry(), QRect(100, 100, kWidth, 125));
    EXPECT_EQ(menu.rowButton(2)->geometry(), QRect(0, 50, kWidth, 25));
    EXPECT_EQ(menu.rowButton(2)->GetText(), "Item 2");
    EXPECT_EQ(rowShade(menu.rowButton(2)->grab().toImage(), 5), 2);
}

TEST_F(MenuTest, MoreItemsThanMaxRowsShowOnlyTheFirstRows) {
    CBmpMenu& menu = openMenu(8);
    menu.itemHeight = 25;
    menu.maxRows = 3;
    menu.topInset = 4;
    menu.sideInset = 6;
    menu.Open();
    EXPECT_EQ(menu.rows(), 3);
    EXPECT_EQ(menu.rowButton(3), nullptr);
    EXPECT_EQ(menu.size(), QSize(kWidth, 3 * 25 + 8));
    EXPECT_EQ(menu.rowButton(0)->geometry(), QRect(6, 4, kWidth - 12, 25));
    // The picture's top stays at the top and its last row at the bottom.
    EXPECT_EQ(rowShade(menu.normalPicture(), 30), 1);
    EXPECT_EQ(rowShade(menu.normalPicture(), 83 - 25), 4);
    EXPECT_EQ(rowShade(menu.normalPicture(), 83 - 26), 2);
}

TEST(AdjustPictureHeight, KeepsTheTopAndTheLastRows) {
    const QImage five = rowPicture(5);
    const QImage three = AdjustPictureHeight(five, 75, 25);
    ASSERT_EQ(three.height(), 75);
    EXPECT_EQ(rowShade(three, 0), 0);
    EXPECT_EQ(rowShade(three, 30), 1);
    EXPECT_EQ(rowShade(three, 60), 4);

    // Taller: the whole picture at the top, then all but its first row ending at the bottom.
    const QImage seven = AdjustPictureHeight(five, 175, 25);
    ASSERT_EQ(seven.height(), 175);
    EXPECT_EQ(rowShade(seven, 10), 0);
    EXPECT_EQ(rowShade(seven, 60), 2);
    EXPECT_EQ(rowShade(seven, 80), 1);  // rows 1..4 start again at 175 + 25 - 125 = 75
    EXPECT_EQ(rowShade(seven, 174), 4);
    EXPECT_EQ(AdjustPictureHeight(five, 125, 25), five);
}

TEST_F(MenuTest, ChoosingAnItemPostsItsIndexAndId) {
    CBmpMenu& menu = openMenu(5);
    menu.Open();
    QTest::mouseClick(menu.rowButton(2), Qt::LeftButton, {}, {5, 5});
    const platform::Message choice = nextChoice();
    EXPECT_EQ(choice.message, msg::kMenuChoice);
    EXPECT_EQ(choice.wParam, 0x0002FFFF);
    EXPECT_EQ(choice.lParam, 0x10030000);  // item 2 has id 4099
}

TEST_F(MenuTest, ASubItemIsReportedWithItsParentItem) {
    CBmpMenu& menu = openMenu(3);
    menu.AppendItem(QStringLiteral("Item 3"), 48);
    menu.AppendItem(QStringLiteral("Item 4"), 4101);
    menu.AddSubItem(3, QStringLiteral("Sub 0"), 47);
    menu.AddSubItem(3, QStringLiteral("Sub 1"), 49);
    menu.Open();

    // An item with sub-items reports nothing when clicked; resting on it opens its submenu.
    QTest::mouseClick(menu.rowButton(3), Qt::LeftButton, {}, {5, 5});
    hoverOver(menu, centreOf(*menu.rowButton(3)));
    CBmpMenu* submenu = menu.openSubmenu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_TRUE(menu.items()[3].submenuOpen);
    EXPECT_EQ(submenu->parentIndex, 3);
    EXPECT_EQ(submenu->rows(), 2);
    EXPECT_EQ(submenu->pos(), QPoint(100 + kWidth, 100 + 3 * 25));

    QTest::mouseClick(submenu->rowButton(1), Qt::LeftButton, {}, {5, 5});
    const platform::Message choice = nextChoice();
    EXPECT_EQ(choice.message, msg::kMenuChoice);
    EXPECT_EQ(choice.wParam, 0x00010003);
    EXPECT_EQ(choice.lParam, 0x00300031);
    EXPECT_TRUE(owner.received.empty());
}

TEST_F(MenuTest, SubmenusFollowTheMouse) {
    CBmpMenu& menu = openMenu(5);
    menu.AddSubItem(1, QStringLiteral("Sub"), 1);
    menu.Open();
    hoverOver(menu, centreOf(*menu.rowButton(1)));
    QPointer<CBmpMenu> submenu = menu.openSubmenu();
    ASSERT_FALSE(submenu.isNull());

    // Into the submenu: it stays; again over its own row: nothing changes.
    hoverOver(menu, centreOf(*submenu));
    hoverOver(menu, centreOf(*menu.rowButton(1)));
    EXPECT_EQ(menu.openSubmenu(), submenu.data());

    // Over another item: it closes.
    hoverOver(menu, centreOf(*menu.rowButton(4)));
    EXPECT_EQ(menu.openSubmenu(), nullptr);
    EXPECT_FALSE(menu.items()[1].submenuOpen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return submenu.isNull(); }, 5000));

    // Off the menu and off the submenu: it closes too.
    hoverOver(menu, centreOf(*menu.rowButton(1)));
    ASSERT_NE(menu.openSubmenu(), nullptr);
    hoverOver(menu, QPoint(5, 5));
    EXPECT_EQ(menu.openSubmenu(), nullptr);
}

TEST_F(MenuTest, ASubmenuStaysOnScreen) {
    const QRect area = owner.screen()->availableGeometry();
    CBmpMenu& menu = openMenu(5, area.right() + 1 - kWidth - 20, area.bottom() + 1 - 125);
    for (int i = 0; i < 3; ++i) menu.AddSubItem(4, QStringLiteral("Sub %1").arg(i), 1);
    menu.Open();
    hoverOver(menu, centreOf(*menu.rowButton(4)));
    ASSERT_NE(menu.openSubmenu(), nullptr);
    // To the left of the menu, and lifted by two rows (three sub-items) to keep clear of the bottom.
    EXPECT_EQ(menu.openSubmenu()->pos(), QPoint(menu.x - kWidth, menu.y + 4 * 25 - 2 * 25));
}

TEST_F(MenuTest, TheExtraButtonOfSubmenuEightIsForwardedUnchanged) {
    CBmpMenu& menu = openMenu(9);
    menu.itemHeight = 25;
    menu.AddSubItem(8, QStringLiteral("Sub"), 1);
    menu.Open();
    hoverOver(menu, centreOf(*menu.rowButton(8)));
    CBmpMenu* submenu = menu.openSubmenu();
    ASSERT_NE(submenu, nullptr);
    CBitmapBtn* extra = submenu->extraButton();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetText(), "Shortcut");
    EXPECT_EQ(extra->geometry(), QRect(0, 25 + 1, kWidth, 25));
    EXPECT_EQ(submenu->height(), 2 * 25);
    EXPECT_EQ(menu.extraButton(), nullptr);

    QTest::mouseClick(extra, Qt::LeftButton, {}, {5, 5});
    const platform::Message forwarded = nextChoice();
    EXPECT_EQ(forwarded.message, msg::kMenuExtra);
    EXPECT_EQ(forwarded.wParam, msg::kButtonClicked);
    EXPECT_EQ(forwarded.lParam, platform::handleOf(extra));
}

TEST_F(MenuTest, TheSlotHoldsOneMenuAtATime) {
    QPointer<CBmpMenu> first = &openMenu(2);
    first->Open();
    CBmpMenu& second = openMenu(3);
    EXPECT_EQ(slot.menu(), &second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    slot.close();
    EXPECT_EQ(slot.menu(), nullptr);

    // An empty menu opens without rows.
    CBmpMenu& empty = openMenu(0);
    empty.Open();
    EXPECT_EQ(empty.rows(), 0);
}


// Assistive technology presses a row without moving the mouse over it first.
TEST_F(MenuTest, PressingARowWithSubItemsOpensItsSubmenuAndReportsNothing) {
    CBmpMenu& menu = openMenu(3);
    menu.AddSubItem(1, QStringLiteral("Sub"), 1);
    menu.AddSubItem(2, QStringLiteral("Other"), 2);
    menu.Open();
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(menu.rowButton(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::MenuItem);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Item 1"));
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_NE(menu.openSubmenu(), nullptr);
    EXPECT_EQ(menu.openSubmenu()->items().front().text, QStringLiteral("Sub"));
    menu.rowButton(2)->click();
    ASSERT_NE(menu.openSubmenu(), nullptr);
    EXPECT_EQ(menu.openSubmenu()->items().front().text, QStringLiteral("Other"));
    QTest::qWait(20);
    EXPECT_TRUE(owner.withNumber(msg::kMenuChoice).empty());
}

// Press on a submenu's row, with no mouse ever over the menus, reports the
// same choice as a click on it after the mouse opened the submenu.
TEST_F(MenuTest, PressingASubmenuRowReportsWhatAClickOnItDoes) {
    const auto build = [&] {
        CBmpMenu& menu = openMenu(3);
        menu.AddSubItem(2, QStringLiteral("Sub 0"), 47);
        menu.AddSubItem(2, QStringLiteral("Sub 1"), 49);
        menu.Open();
        return &menu;
    };
    CBmpMenu* byMouse = build();
    hoverOver(*byMouse, centreOf(*byMouse->rowButton(2)));
    ASSERT_NE(byMouse->openSubmenu(), nullptr);
    QTest::mouseClick(byMouse->openSubmenu()->rowButton(1), Qt::LeftButton, {}, {5, 5});
    const platform::Message clicked = nextChoice();

    CBmpMenu* byPress = build();
    const auto press = [](QWidget* row) {
        QAccessible::queryAccessibleInterface(row)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    };
    press(byPress->rowButton(2));
    ASSERT_NE(byPress->openSubmenu(), nullptr);
    press(byPress->openSubmenu()->rowButton(1));
    const platform::Message pressed = nextChoice();
    EXPECT_EQ(pressed.message, msg::kMenuChoice);
    EXPECT_EQ(pressed.wParam, clicked.wParam);
    EXPECT_EQ(pressed.lParam, clicked.lParam);
    EXPECT_EQ(pressed.lParam, 0x10030031);  // item 2 has id 4099, its sub-item 1 id 49
}

// The keys reach the menu through its owner's window: Up goes to the last
// row, Right into its submenu, Down past the submenu's rows to its extra
// button, and Enter presses it.
TEST_F(MenuTest, TheKeysReachTheExtraButtonOfSubmenuEight) {
    CBmpMenu& menu = openMenu(9);
    menu.itemHeight = 25;
    menu.AddSubItem(8, QStringLiteral("Sub"), 1);
    menu.Open();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down}) QTest::keyClick(&owner, key);
    EXPECT_EQ(menu.currentRow(), 8);
    CBmpMenu* submenu = menu.openSubmenu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(submenu->currentRow(), 1);
    EXPECT_TRUE(submenu->extraButton()->keyboardCurrent());
    EXPECT_FALSE(submenu->rowButton(0)->keyboardCurrent());
    QTest::keyClick(&owner, Qt::Key_Return);
    const platform::Message forwarded = nextChoice();
    EXPECT_EQ(forwarded.message, msg::kMenuExtra);
    EXPECT_EQ(forwarded.lParam, platform::handleOf(submenu->extraButton()));
}

}  // namespace
}  // namespace zr::skin
