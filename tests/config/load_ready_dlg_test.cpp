/*
 * Checks the ready box. Its size, mask and centring come from the skin, and its prompt is
 * left-aligned. Its OK and Cancel buttons glow when hovered and end the box with Accepted and
 * Rejected.
 */
#include "config/load_ready_dlg.hpp"

#include "dialog_skin.hpp"

#include <gtest/gtest.h>

#include <QTest>

namespace zr::config {
namespace {

class LoadReadyDlgTest : public ::testing::Test {
protected:
    LoadReadyDlgTest() {
        parent.setGeometry(50, 40, 600, 500);
        parent.show();
    }

    test::DialogSkin skin;
    QWidget parent;
};

TEST_F(LoadReadyDlgTest, SkinsItselfWithTheLeftAlignedPromptAndTwoButtons) {
    CLoadReadyDlg box(skin.documents, &parent);
    EXPECT_EQ(box.size(), test::kBoxSize);
    EXPECT_TRUE(box.mask().xored(test::cornerless(test::kBoxSize, 8)).isEmpty());
    // 50 + (600 − 446) / 2 = 127 and 40 + (500 − 200) / 2 = 190.
    EXPECT_EQ(box.pos(), QPoint(50 + (600 - 446) / 2, 40 + (500 - 200) / 2));
    EXPECT_EQ(box.okButton().geometry(), QRect(100, 150, 80, 30));
    EXPECT_EQ(box.cancelButton().geometry(), QRect(266, 150, 80, 30));
    EXPECT_TRUE(box.okButton().pressShift);
    EXPECT_TRUE(box.cancelButton().pressShift);

    // Before it is shown the box has no native window to drag.
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_FALSE(box.isVisible());

    box.show();
    const QImage shown = box.grab().toImage();
    // "Load?" must fall within x 20 to 79 and leave the rest of the prompt, x 80 to 425, blank.
    EXPECT_GT(test::whitePixels(shown, QRect(20, 30, 60, 60)), 5);
    EXPECT_EQ(test::whitePixels(shown, QRect(80, 30, 346, 60)), 0);
    for (skin::CBitmapBtn* button : {&box.okButton(), &box.cancelButton()}) {
        const QImage rest = button->grab().toImage();
        EXPECT_GT(test::whitePixels(rest, rest.rect()), 5);
        const QImage hovered = test::hoveredFace(*button);
        EXPECT_GT(test::reddishPixels(hovered), 20);
        EXPECT_EQ(test::pixelsOf(hovered, test::kUnusedOver), 0);
    }
}

TEST_F(LoadReadyDlgTest, OkAndCancelEndTheBoxWithTheirResult) {
    for (const bool ok : {true, false}) {
        // A fresh box is built for each button, so the result of the first cannot carry into the
        // second.
        CLoadReadyDlg box(skin.documents, &parent);
        box.open();
        QTest::mouseClick(ok ? &box.okButton() : &box.cancelButton(), Qt::LeftButton, {}, QPoint(40, 15));
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), ok ? QDialog::Accepted : QDialog::Rejected);
    }
}

}  // namespace
}  // namespace zr::config
