/*
 * Checks the load-finish box in both of its roles. It can be a plain message box with an OK
 * button, or a loading box that hides OK, owns one progress picture and follows the device
 * service's progress and close messages through the progress title. The fixture shows a parent at
 * a known place for the centring check and binds the service's endpoint for the whole test.
 * `clickOk` sends the button's command message directly, so it reaches the box even while the
 * button is hidden.
 */
#include "config/load_finish_dlg.hpp"

#include "config/skin/control_messages.hpp"
#include "core/names.hpp"
#include "dialog_skin.hpp"
#include "platform/endpoint.hpp"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

namespace zr::config {
namespace {

class LoadFinishDlgTest : public ::testing::Test {
protected:
    LoadFinishDlgTest() {
        parent.setGeometry(100, 80, 800, 600);
        parent.show();
    }

    // What the OK button's click tells the box.
    static void clickOk(CLoadFinishDlg& box) {
        platform::sendMessage(&box, msg::kCommand, msg::kButtonClicked, platform::handleOf(&box.okButton()));
    }

    test::DialogSkin skin;
    std::optional<platform::Endpoint> service = platform::Endpoint::bind(names::kTitleHid);
    QWidget parent;
};

TEST_F(LoadFinishDlgTest, SkinsItselfHoldsTheProgressTitleAndSitsOnItsParentsCentre) {
    CLoadFinishDlg box(skin.documents, &parent);
    EXPECT_EQ(box.size(), test::kBoxSize);
    EXPECT_TRUE(box.mask().xored(test::cornerless(test::kBoxSize, 8)).isEmpty());
    // The box is centred on the parent: 100 + (800 − 446) / 2 = 277 and 80 + (600 − 200) / 2 =
    // 280.
    EXPECT_EQ(box.pos(), QPoint(100 + (800 - 446) / 2, 80 + (600 - 200) / 2));
    EXPECT_TRUE(box.holdsTitle());
    EXPECT_EQ(box.windowTitle(), "ZR440_PROGRESS");
    EXPECT_TRUE(platform::titlePresent(names::kTitleProgress));

    skin::CBitmapBtn& ok = box.okButton();
    EXPECT_EQ(ok.geometry(), QRect(183, 150, 80, 30));
    EXPECT_TRUE(ok.pressShift);
    // At rest the plain caption on the normal background; hovered the glowing
    // caption, still on the normal background and never on "MAIN_OVER".
    box.show();
    const QImage rest = ok.grab().toImage();
    EXPECT_GT(test::whitePixels(rest, rest.rect()), 5);
    EXPECT_EQ(test::reddishPixels(rest), 0);
    // The glow must sit on the box's normal background; more than 100 pixels of that colour rule
    // out a face drawn from MAIN_OVER.
    const QImage hovered = test::hoveredFace(ok);
    EXPECT_GT(test::reddishPixels(hovered), 20);
    EXPECT_EQ(test::pixelsOf(hovered, test::kUnusedOver), 0);
    EXPECT_GT(test::pixelsOf(hovered, test::kFinishNormal), 100);
}

TEST_F(LoadFinishDlgTest, TextIsCentredAtRestAndLeftAlignedWhileLoading) {
    CLoadFinishDlg box(skin.documents, &parent);
    box.SetText(QStringLiteral("Hi"));
    const QRect prompt(20, 30, 406, 60);
    QImage shown = box.grab().toImage();
    EXPECT_EQ(shown.pixel(5, 120), test::kFinishNormal);
    // "Hi" is short, so when centred in the prompt (centre x 223) it leaves x 20 to 175 blank and
    // marks the column from 200 to 245. Pixel (5, 120) lies outside every text and shows the
    // background.
    EXPECT_EQ(test::whitePixels(shown, prompt.adjusted(0, 0, -250, 0)), 0);
    EXPECT_GT(test::whitePixels(shown, QRect(200, 30, 46, 60)), 5);

    box.SetLoading(true);
    const QRect loadPrompt(15, 50, 416, 40);
    shown = box.grab().toImage();
    EXPECT_EQ(shown.pixel(5, 120), test::kLoadingNormal);
    // While loading, the text moves into STR_LOAD_PROMPT and starts at its left edge: white
    // appears within x 15 to 54 and none from x 75 to 430.
    EXPECT_GT(test::whitePixels(shown, QRect(15, 50, 40, 40)), 5);
    EXPECT_EQ(test::whitePixels(shown, loadPrompt.adjusted(60, 0, 0, 0)), 0);
}

TEST_F(LoadFinishDlgTest, LoadingHidesAndIgnoresOkUntilItIsSwitchedOff) {
    CLoadFinishDlg box(skin.documents, &parent);
    EXPECT_EQ(box.progress(), nullptr);
    box.SetLoading(true);
    box.open();
    CPorgressDlg* picture = box.progress();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->parentWidget(), &box);
    EXPECT_EQ(picture->geometry(), QRect(QPoint(15, 100), test::kBarSize));
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->timerPeriod(), 600);
    EXPECT_FALSE(box.okButton().isVisible());

    // Neither the OK command nor Escape ends a loading box.
    clickOk(box);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &escape);
    EXPECT_TRUE(box.isVisible());

    box.SetLoading(true);
    EXPECT_EQ(box.progress(), picture);  // one picture per box

    // Switching loading off drives the picture to its end (phase 4, full bar, hold 1) and brings
    // OK back.
    box.SetLoading(false);
    EXPECT_EQ(picture->meter().phase(), 4);
    EXPECT_EQ(picture->meter().fraction(), 1.0f);
    EXPECT_EQ(picture->meter().hold(), 1);
    EXPECT_TRUE(box.okButton().isVisible());
    QTest::mouseClick(&box.okButton(), Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

// The device service posts to the title; the box hands progress to its
// picture and ends with Cancel on WM_CLOSE.
TEST_F(LoadFinishDlgTest, TheServicesProgressAndCloseArriveThroughTheTitle) {
    CLoadFinishDlg box(skin.documents, &parent);
    box.SetLoading(true);
    box.open();
    const CPorgressDlg& picture = *box.progress();
    ASSERT_EQ(picture.meter().phase(), 0);

    ASSERT_TRUE(platform::post(names::kTitleProgress, msg::kProgress, 2, 40));
    // Posts arrive through the event loop, so the checks wait for them. An lParam of -1 changes
    // the phase but keeps the last fraction, 0.40.
    QTRY_COMPARE(picture.meter().phase(), 2);
    EXPECT_FLOAT_EQ(picture.meter().fraction(), 0.40f);
    ASSERT_TRUE(platform::post(names::kTitleProgress, msg::kProgress, 3, -1));
    QTRY_COMPARE(picture.meter().phase(), 3);
    EXPECT_FLOAT_EQ(picture.meter().fraction(), 0.40f);
    // A progress message sent directly is answered with 1.
    EXPECT_EQ(platform::sendMessage(&box, msg::kProgress, 3, 50), 1);

    ASSERT_TRUE(platform::post(names::kTitleProgress, msg::kClose));
    QTRY_VERIFY(!box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Rejected);
}

// Without this the box could never be closed once the service stops answering.
TEST_F(LoadFinishDlgTest, APictureThatRanToItsEndByItselfGivesTheBoxItsOkButton) {
    CLoadFinishDlg box(skin.documents, &parent);
    box.SetLoading(true);
    box.open();
    CPorgressDlg& picture = *box.progress();
    picture.Update(4, 100);
    // With the bar already at phase 4 and 100 per cent, the picture has at most four ticks to
    // close. Each tick is followed by delivering the messages posted to the picture.
    for (int tick = 0; tick < 4 && picture.isVisible(); ++tick) {
        picture.OnTimer();
        QCoreApplication::sendPostedEvents(&picture, platform::MessageEvent::kType);
    }
    ASSERT_FALSE(picture.isVisible());
    EXPECT_FALSE(box.loading());
    EXPECT_TRUE(box.okButton().isVisible());
    clickOk(box);
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST_F(LoadFinishDlgTest, AMessageBoxAnswersProgressWithoutAPictureAndEndsWithOk) {
    CLoadFinishDlg box(skin.documents, &parent);
    box.SetText(QStringLiteral("The keyboard is not connected."));
    box.open();
    // Without loading, a progress message is still answered with 1 but creates no picture.
    EXPECT_EQ(platform::sendMessage(&box, msg::kProgress, 2, 40), 1);
    EXPECT_EQ(box.progress(), nullptr);
    clickOk(box);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace zr::config
