#include "config/pages/demo_option_dlg.hpp"
#include "config/pages/light_option_dlg.hpp"
#include "pages/lighting_page_fixture.hpp"

#include <QTest>

#include <gtest/gtest.h>

namespace zr::config {
namespace {

// Counts the presses that reach the window it watches, the main window's
// stand-in, which would close the open list and start dragging on each.
class PressCounter : public QObject {
public:
    explicit PressCounter(QWidget& watched) { watched.installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) ++presses;
        return false;
    }
};

template <class Page>
class LightingPagePressTest : public test::LightingPageTest<Page> {
protected:
    LightingPagePressTest() {
        this->page.SetLightBlock(&this->block(), false);
        this->page.setKeyboard(&this->keyboard);
    }

    // A point of the page that no control covers.
    QPoint background() {
        for (int y = 0; y < this->page.height(); y += 2)
            for (int x = 0; x < this->page.width(); x += 2)
                if (this->page.childAt(x, y) == nullptr) return {x, y};
        ADD_FAILURE() << "the page has no bare background";
        return {};
    }

    PressCounter reached{this->main};
};

using LightingPages = ::testing::Types<CLightOptionDlg, CDemoOptionDlg>;
TYPED_TEST_SUITE(LightingPagePressTest, LightingPages);

TYPED_TEST(LightingPagePressTest, APressOnTheBackgroundDoesNothing) {
    QTest::mouseClick(&this->page.modeButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(this->skin.menus.menu(), nullptr);

    const QPoint bare = this->background();
    QTest::mousePress(&this->page, Qt::LeftButton, {}, bare);
    QTest::mouseRelease(&this->page, Qt::LeftButton, {}, bare);
    QTest::mouseDClick(&this->page, Qt::LeftButton, {}, bare);
    EXPECT_EQ(this->reached.presses, 0);
    EXPECT_NE(this->skin.menus.menu(), nullptr) << "the open list stays open";

    // Presses on the page's controls stay theirs.
    QTest::mouseClick(&this->page.lightButton(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(this->reached.presses, 0);
}

// Effects 3 and 4 have no brightness: a press on the disabled field does
// nothing either.
using DemoPagePressTest = LightingPagePressTest<CDemoOptionDlg>;

TEST_F(DemoPagePressTest, APressOnTheDisabledBrightnessDoesNothing) {
    for (const int effect : {CDemoOptionDlg::kBreathing, CDemoOptionDlg::kChase}) {
        SCOPED_TRACE(effect);
        block().effectMode = static_cast<std::uint8_t>(effect);
        page.Refresh();
        ASSERT_FALSE(page.lightButton().isEnabled());
        QTest::mouseClick(&page.modeButton(), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_NE(skin.menus.menu(), nullptr);

        QTest::mouseClick(&page.lightButton(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(reached.presses, 0);
        EXPECT_NE(skin.menus.menu(), nullptr);
    }
}

}  // namespace
}  // namespace zr::config
