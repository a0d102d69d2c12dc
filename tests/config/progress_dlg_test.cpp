/*
 * Checks the progress picture by itself. It takes its size and mask from PROGRESS_PIC, paints the
 * bar over its back up to the filled width, and keeps Escape and Enter from its parent. It either
 * follows the device service or, when no service endpoint is bound, fills itself tick by tick and
 * closes. Tests that need the service call `serviceRuns` before building the picture.
 */
#include "config/progress_dlg.hpp"

#include "core/names.hpp"
#include "dialog_skin.hpp"
#include "platform/endpoint.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

namespace zr::config {
namespace {

using test::kProgressBack;
using test::kProgressBar;

class ProgressDlgTest : public ::testing::Test {
protected:
    // The device service's window, present for the test's life.
    void serviceRuns() { service = platform::Endpoint::bind(names::kTitleHid); }

    // Delivers only the message events posted to `to`, so a test can run the timer by hand without
    // a running event loop.
    static void deliverPosted(QObject& to) { QCoreApplication::sendPostedEvents(&to, platform::MessageEvent::kType); }

    test::DialogSkin skin;
    std::optional<platform::Endpoint> service;
};

TEST_F(ProgressDlgTest, TakesItsPicturesAndStartsItsTimer) {
    serviceRuns();
    QWidget box;
    CPorgressDlg picture(skin.documents, &box);
    EXPECT_EQ(picture.size(), test::kBarSize);
    EXPECT_TRUE(picture.mask().xored(test::cornerless(test::kBarSize, 4)).isEmpty());
    EXPECT_EQ(picture.timerPeriod(), 600);
    EXPECT_TRUE(picture.timerRunning());
    EXPECT_EQ(picture.meter().phase(), 0);
    EXPECT_EQ(picture.meter().fraction(), 0.0f);
    EXPECT_FALSE(picture.holdsTitle());

    // The third argument changes the timer period: 2.0 gives 20 ms against the default 600.
    CPorgressDlg quick(skin.documents, &box, 2.0f);
    EXPECT_EQ(quick.timerPeriod(), 20);
}

TEST_F(ProgressDlgTest, WithoutTheDeviceServiceTheBarFillsByItselfAndThePictureCloses) {
    QWidget box;
    CPorgressDlg picture(skin.documents, &box);
    box.show();
    // Without the service, the meter is at phase 4 as soon as the box shows.
    ASSERT_EQ(picture.meter().phase(), 4);
    ASSERT_TRUE(picture.isVisible());

    int ticks = 0;
    // The loop stops at 120 ticks so that a picture which never closes fails instead of looping.
    // At least 103 ticks must pass, so the bar cannot jump to full.
    while (picture.isVisible() && ticks < 120) {
        picture.OnTimer();
        deliverPosted(picture);
        ++ticks;
    }
    EXPECT_FALSE(picture.isVisible());
    EXPECT_FALSE(picture.timerRunning());
    EXPECT_GE(picture.meter().fraction(), 1.0f);
    EXPECT_GE(ticks, 103);
}

TEST_F(ProgressDlgTest, PaintsTheBarPictureOverTheBackgroundUpToTheFilledWidth) {
    serviceRuns();
    CPorgressDlg picture(skin.documents, nullptr);
    // Percent maps to filled width on the 416-pixel bar. For example, 40 gives 416 × 0.40 = 166.4,
    // cut to 166; values above 100 stay at 416 and values below 0 stay at 0.
    const std::pair<int, int> cases[] = {{0, 0}, {40, 166}, {100, 416}, {150, 416}, {-20, 0}};
    for (const auto& [percent, width] : cases) {
        picture.Update(1, percent);
        const QImage shown = picture.grab().toImage();
        // These are the top, middle and bottom rows of the 46-row bar. The last filled column must
        // show the bar picture and the first unfilled column the back.
        for (const int y : {0, 23, 45}) {
            if (width > 0) {
                EXPECT_EQ(shown.pixel(width - 1, y), kProgressBar) << percent << " " << y;
            }
            if (width < 416) {
                EXPECT_EQ(shown.pixel(width, y), kProgressBack) << percent << " " << y;
            }
        }
    }
}

TEST_F(ProgressDlgTest, SwallowsEscapeAndEnter) {
    struct Box : QWidget {
        int keys = 0;
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    } box;
    CPorgressDlg picture(skin.documents, &box);
    for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&picture, &press);
    }
    EXPECT_EQ(box.keys, 1);  // only the A reached the box
}

// Shown on its own, the picture holds the progress title and the device
// service's messages reach it.
TEST_F(ProgressDlgTest, AStandalonePictureReceivesTheServicesMessages) {
    serviceRuns();
    CPorgressDlg picture(skin.documents, nullptr);
    picture.show();
    ASSERT_TRUE(picture.holdsTitle());
    EXPECT_EQ(picture.windowTitle(), "ZR440_PROGRESS");

    ASSERT_TRUE(platform::post(names::kTitleProgress, msg::kProgress, 3, 70));
    QTRY_COMPARE(picture.meter().phase(), 3);
    EXPECT_FLOAT_EQ(picture.meter().fraction(), 0.70f);

    ASSERT_TRUE(platform::post(names::kTitleProgress, msg::kClose));
    QTRY_VERIFY(!picture.isVisible());
    EXPECT_FALSE(picture.timerRunning());
}

}  // namespace
}  // namespace zr::config
