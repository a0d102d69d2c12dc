/*
 * Tests the skinned buttons. CBitmapBtn draws the part of one of four pictures chosen by its
 * hover, press, check and enabled state, and draws its text over it. It reports clicks, toggles,
 * repeats and mouse moves to its parent as posted messages. CBitmapBtnEx adds a lit picture added
 * over the unlit one by light level. The ButtonTest fixture shows a RecordingWindow and four
 * flat-coloured pictures, so one grabbed pixel tells which picture is drawn. commandsFrom delivers
 * the posted messages and collects the command codes one button sent.
 */
#include "config/skin/bitmap_btn.hpp"
#include "config/skin/bitmap_btn_ex.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"

#include "skin_fixture.hpp"
#include "support/recording_window.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zr::skin {
namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGrey = 0xFF707070;
constexpr QRgb kYellow = 0xFFFFFF00;
// The button sits at (10, 10) in the parent and is 30 by 20; SetPictures gets the same rectangle,
// so the button's pixel (0, 0) comes from each picture's pixel (10, 10).
const QRect kButtonRect(10, 10, 30, 20);

// A parent window whose four backgrounds are plain colours, and a button cut from them.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        // Only the pressed picture has this yellow pixel at the button's top-left, so a grab shows
        // where the pressed picture is drawn.
        pressed.setPixel(kButtonRect.topLeft(), kYellow);  // marks the pressed picture's first pixel
        window.resize(100, 60);
        window.move(200, 150);
        window.show();
        window.activateWindow();
        // Waits for the window to become active before any input is sent; if that fails the test
        // is marked failed but goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    template <class Button>
    void place(Button& button) {
        button.setParent(&window);
        button.setGeometry(kButtonRect);
        button.SetPictures(&normal, &hover, &pressed, &disabled, kButtonRect);
        button.show();
    }

    // A button on black pictures, for its text alone.
    void placeOnBlack(CBitmapBtn& button) {
        place(button);
        button.setGeometry(0, 0, 90, 24);
        // All four pictures are black over the whole 90 by 24 geometry, so any bright pixel in a
        // grab is text.
        button.SetPictures(&black, &black, &black, &black, button.geometry());
    }

    // Buttons post to their parent, so the posted messages are delivered first. Every command must
    // carry this button's handle as lParam and its code as wParam. The received list is then
    // cleared, so the next call sees only new messages.
    std::vector<std::int64_t> commandsFrom(const QWidget& button) {
        window.deliverPosted();
        std::vector<std::int64_t> codes;
        for (const auto& m : window.withNumber(msg::kCommand)) {
            EXPECT_EQ(m.lParam, platform::handleOf(&button));
            codes.push_back(m.wParam);
        }
        window.received.clear();
        return codes;
    }

    // grab renders the widget into a pixmap; the default point (5, 5) lies well inside the 30 by
    // 20 button.
    static QRgb shown(QWidget& button, QPoint at = {5, 5}) { return button.grab().toImage().pixel(at); }

    // Sent straight to the button rather than through QTest, so the held buttons can be chosen;
    // the button that changed is always none.
    static void move(QWidget& button, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
        QMouseEvent event(QEvent::MouseMove, at, button.mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    }

    // Each picture is 100 by 60 like the window, so the button rectangle lies inside all of them.
    QImage normal = test::filled(100, 60, kRed);
    QImage hover = test::filled(100, 60, kGreen);
    QImage pressed = test::filled(100, 60, kBlue);
    QImage disabled = test::filled(100, 60, kGrey);
    QImage black = test::filled(100, 60, 0xFF000000);
    test::RecordingWindow window;
};

TEST_F(ButtonTest, ShowsThePictureOfItsState) {
    CBitmapBtn button;
    place(button);
    EXPECT_EQ(shown(button), kRed);

    move(button, {5, 5});
    // A plain move over the button starts the hover, and the hover picture shows.
    EXPECT_TRUE(button.hovered());
    EXPECT_EQ(shown(button), kGreen);

    QTest::mousePress(&button, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(shown(button), kBlue);
    EXPECT_EQ(shown(button, {0, 0}), kYellow);
    // With pressShift set, the yellow marker shows at (1, 1), so the pressed picture is drawn one
    // pixel further down and right.
    button.pressShift = true;
    EXPECT_EQ(shown(button, {1, 1}), kYellow);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, {5, 5});

    // A Leave event ends the hover; a checked button then still shows the pressed picture at rest.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.hovered());
    button.checked = true;
    EXPECT_EQ(shown(button), kBlue);
    button.checked = false;
    button.setEnabled(false);
    // Disabled and unchecked, the button shows the grey picture.
    EXPECT_EQ(shown(button), kGrey);

    // With hoverInverted the hover picture is the one at rest.
    button.setEnabled(true);
    button.hoverInverted = true;
    EXPECT_EQ(shown(button), kGreen);
    move(button, {5, 5});
    EXPECT_EQ(shown(button), kRed);
}

TEST_F(ButtonTest, TextInTheColourOfTheStateWithItsMargin) {
    CBitmapBtn button;
    placeOnBlack(button);
    button.textAlign = 0;
    button.textColourAtRest = 0x00FF00;
    button.textColourHovered = 0xFF00FF;
    // The 8 is the margin checked below: no green text pixel lies left of x = 8.
    button.SetText(QStringLiteral("WWWWWWWWWWWW"), 8, true);
    EXPECT_EQ(button.GetText(), "WWWWWWWWWWWW");

    // Counts, over a fresh grab, the pixels that pass a colour test and the leftmost column where
    // any of them lies.
    auto count = [&](auto&& test) {
        const QImage image = button.grab().toImage();
        int found = 0;
        int leftmost = image.width();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (test(image.pixel(x, y))) {
                    ++found;
                    leftmost = std::min(leftmost, x);
                }
        return std::pair(found, leftmost);
    };
    // Antialiased edges blend the green with the black behind it, hence thresholds rather than
    // exact colours.
    const auto green = count([](QRgb p) { return qGreen(p) > 150 && qRed(p) < 80; });
    EXPECT_GT(green.first, 10);
    EXPECT_GE(green.second, 8);
    move(button, {5, 5});
    // After hovering, the text is drawn in textColourHovered, magenta.
    EXPECT_GT(count([](QRgb p) { return qRed(p) > 150 && qBlue(p) > 150 && qGreen(p) < 80; }).first, 10);
}

// textHeight sets the font's full line height as QFontMetrics reports it; the default gives 14
// with Liberation Sans and 20 gives 20.
TEST(ButtonText, HeightIsTheFontsCell) {
    CBitmapBtn button;
    button.faceName = QStringLiteral("Liberation Sans");
    EXPECT_EQ(QFontMetrics(button.textFont()).height(), 14);
    button.textHeight = 20;
    EXPECT_EQ(QFontMetrics(button.textFont()).height(), 20);
}

TEST_F(ButtonTest, TextFollowsThePrefixRuleOfTheButtonLabels) {
    CBitmapBtn button;
    placeOnBlack(button);
    // Measures the width from the first to the last column with any pixel brighter than grey 60;
    // with no ink this comes out negative.
    auto inkWidth = [&] {
        const QImage image = button.grab().toImage();
        int first = image.width(), last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > 60) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return last - first + 1;
    };
    const QFontMetrics metrics(button.textFont());
    // "&&" draws a single ampersand, not a mnemonic marker: the ink is no wider than one & plus a
    // pixel, and wider than 2, so something is drawn.
    button.SetText(QStringLiteral("&&"));  // the name of a key that prints "&"
    EXPECT_LE(inkWidth(), metrics.horizontalAdvance(u'&') + 1);
    EXPECT_GT(inkWidth(), 2);
    button.SetText(QStringLiteral("A&&B"));
    EXPECT_LE(inkWidth(), metrics.horizontalAdvance(QStringLiteral("A&B")) + 1);
}

TEST_F(ButtonTest, ReportsClicksTogglesAndTheRightButtonToItsParent) {
    CBitmapBtn button;
    place(button);
    QTest::mouseClick(&button, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(commandsFrom(button), std::vector<std::int64_t>{msg::kButtonClicked});

    QTest::mousePress(&button, Qt::RightButton, {}, {5, 5});
    QTest::mouseRelease(&button, Qt::RightButton, {}, {5, 5});
    // The right button posts its own code instead of a click.
    EXPECT_EQ(commandsFrom(button), std::vector<std::int64_t>{0x00FF0000});

    // A toggle button flips instead of clicking, even when released off it.
    button.toggle = true;
    QTest::mouseClick(&button, Qt::LeftButton, {}, {5, 5});
    EXPECT_TRUE(button.checked);
    QTest::mousePress(&button, Qt::LeftButton, {}, {5, 5});
    // Released at (50, 50), outside the button, the toggle still flips back to unchecked; each of
    // the two toggles posts kToggleReleased.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, {50, 50});
    EXPECT_FALSE(button.checked);
    EXPECT_EQ(commandsFrom(button), (std::vector<std::int64_t>{msg::kToggleReleased, msg::kToggleReleased}));
}

// The keyboard and a programmatic click reach the parent exactly as the
// left button does; other keys stay with the window.
TEST_F(ButtonTest, SpaceEnterAndClickPressLikeTheMouse) {
    // Each way of pressing is tried on a push button and on a toggle.
    const std::vector<std::pair<const char*, std::function<void(CBitmapBtn&)>>> presses{
        {"Space", [](CBitmapBtn& b) { QTest::keyClick(&b, Qt::Key_Space); }},
        {"Return", [](CBitmapBtn& b) { QTest::keyClick(&b, Qt::Key_Return); }},
        {"keypad Enter", [](CBitmapBtn& b) { QTest::keyClick(&b, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"click()", [](CBitmapBtn& b) { b.click(); }},
    };
    for (const auto& [how, press] : presses) {
        for (const bool toggle : {false, true}) {
            SCOPED_TRACE(std::string(how) + (toggle ? " on a toggle" : " on a push button"));
            CBitmapBtn button;
            place(button);
            button.toggle = toggle;
            button.setFocus();
            // Clearing after setFocus drops any messages from placing and focusing, so only the
            // press itself is counted.
            window.received.clear();
            press(button);
            EXPECT_EQ(commandsFrom(button),
                      (std::vector<std::int64_t>{toggle ? msg::kToggleReleased : msg::kButtonClicked}));
            // A push button stays unchecked, and a toggle ends checked after one press.
            EXPECT_EQ(button.checked, toggle);
        }
    }
    CBitmapBtn button;
    place(button);
    button.setFocus();
    window.received.clear();
    // Escape, Tab and A post nothing, and neither does Control+Return: only unmodified Space,
    // Return and keypad Enter press the button.
    for (const auto key : {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_A}) QTest::keyClick(&button, key);
    QTest::keyClick(&button, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(commandsFrom(button).empty());
}

TEST_F(ButtonTest, AutoRepeatSendsItsFirstCommandAfterOnePeriodAndStopsOnRelease) {
    CBitmapBtn button;
    place(button);
    button.autoRepeat = true;
    button.repeatInterval = 120;

    QElapsedTimer held;
    held.start();
    QTest::mousePress(&button, Qt::LeftButton, {}, {5, 5});
    // Nothing is posted at press time; the first command waits a full 120 ms period.
    EXPECT_TRUE(commandsFrom(button).empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.withNumber(msg::kCommand).empty(); }, 5000));
    EXPECT_GE(held.elapsed(), 120);
    // The button is held until at least three commands have arrived, then released.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.withNumber(msg::kCommand).size() >= 3; }, 5000));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, {5, 5});
    const auto codes = commandsFrom(button);
    // Every code before the last is kRepeatTick, and the release ends the run with one
    // kButtonClicked.
    ASSERT_GE(codes.size(), 4u);
    for (std::size_t i = 0; i + 1 < codes.size(); ++i) EXPECT_EQ(codes[i], msg::kRepeatTick);
    EXPECT_EQ(codes.back(), msg::kButtonClicked);

    // Two more periods after the release bring nothing.
    bool waited = false;
    // 250 ms is more than two 120 ms periods, and the wait keeps the event loop running, so a
    // repeat timer still going would fire and post.
    QTimer::singleShot(250, [&] { waited = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return waited; }, 5000));
    EXPECT_TRUE(commandsFrom(button).empty());
}

TEST_F(ButtonTest, MouseMovesReachTheParentInScreenCoordinates) {
    CBitmapBtn button;
    place(button);
    move(button, {3, 4}, Qt::NoButton);
    // The second move reports the left button held; the first reports none.
    move(button, {6, 7}, Qt::LeftButton);
    window.deliverPosted();
    const auto moves = window.withNumber(msg::kMouseMove);
    ASSERT_EQ(moves.size(), 2u);
    // The position is packed into lParam in screen coordinates, as mapToGlobal gives them.
    EXPECT_EQ(msg::unpackPoint(moves[0].lParam), button.mapToGlobal(QPoint(3, 4)));
    EXPECT_EQ(moves[0].wParam, 0);
    EXPECT_EQ(msg::unpackPoint(moves[1].lParam), button.mapToGlobal(QPoint(6, 7)));
    EXPECT_EQ(moves[1].wParam, msg::kLeftButtonFlag);

    // Leaving the button is reported too, and ends the hover.
    window.received.clear();
    EXPECT_TRUE(button.hovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    window.deliverPosted();
    EXPECT_FALSE(button.hovered());
    // The Leave is reported to the parent as exactly one kMouseMove.
    EXPECT_EQ(window.withNumber(msg::kMouseMove).size(), 1u);
}

TEST_F(ButtonTest, ADragThatStartedElsewhereDoesNotLightTheButton) {
    CBitmapBtn button;
    place(button);
    // A move that arrives with the left button already held, as in a drag begun elsewhere, does
    // not hover; a plain move afterwards does.
    move(button, {5, 5}, Qt::LeftButton);
    EXPECT_FALSE(button.hovered());
    move(button, {5, 5});
    EXPECT_TRUE(button.hovered());
    // x = 50 is beyond the button's 30-pixel width.
    move(button, {50, 5});  // off the button
    EXPECT_FALSE(button.hovered());
}

TEST_F(ButtonTest, TakesTheShapeOfAMaskFile) {
    const test::SkinFolder folder;
    // A white mask with the first 10 pixels of row 0 black; the button's mask comes out as exactly
    // that 10 by 1 region.
    QImage mask = test::filled(30, 20, 0xFFFFFFFF);
    for (int x = 0; x < 10; ++x) mask.setPixel(x, 0, 0xFF000000);
    CBitmapBtn button;
    place(button);
    button.SetShapeFromFile(folder.save("shape.bmp", mask));
    EXPECT_TRUE(button.mask().xored(QRegion(0, 0, 10, 1)).isEmpty());

    QString said;
    // A missing file brings up a message box, whose text answerNextMessageBox records as "error";
    // the earlier mask stays as it was.
    test::answerNextMessageBox(said);
    button.SetShapeFromFile(folder.path() / "skins" / "missing.bmp");
    EXPECT_EQ(said, "error");
    EXPECT_TRUE(button.mask().xored(QRegion(0, 0, 10, 1)).isEmpty());
}

TEST(PackedPoints, NegativeScreenCoordinatesSurviveTheTrip) {
    // Negative values and the signed 16-bit limits 32767 and -32768 must come back unchanged after
    // packing.
    for (const QPoint p : {QPoint(0, 0), QPoint(1919, 1079), QPoint(-1, -2), QPoint(-1280, 300), QPoint(32767, -32768)})
        EXPECT_EQ(msg::unpackPoint(msg::packPoint(p)), p);
    // makeLong puts its first argument in the low 16 bits and its second in the high 16 bits:
    // 0xFFFF and 2 give 0x0002FFFF.
    EXPECT_EQ(msg::makeLong(0xFFFF, 2), 0x0002FFFF);
}

TEST_F(ButtonTest, SelectInGroupChecksOnlyTheChosenButton) {
    CBitmapBtn a, b, c, outsider;
    CBitmapBtn* group[] = {&a, &b, &c};
    b.checked = true;
    // -7 shows whether SelectInGroup writes the index.
    int index = -7;
    // The button is found by its handle, and its index 2 is both returned and written. Every other
    // member ends unchecked, b included, though b was checked before.
    EXPECT_EQ(SelectInGroup(platform::handleOf(&c), group, &index), 2);
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(a.checked);
    EXPECT_FALSE(b.checked);
    EXPECT_TRUE(c.checked);

    index = -7;
    // A handle outside the group returns -1, leaves the index alone and changes no button's check.
    EXPECT_EQ(SelectInGroup(platform::handleOf(&outsider), group, &index), -1);
    EXPECT_EQ(index, -7);
    EXPECT_TRUE(c.checked);
}

TEST_F(ButtonTest, CreateSkinButtonTakesEverythingFromTheDocuments) {
    const test::SkinFolder folder;
    // The first map gives each button a line with its name, rectangle, tooltip and a final field;
    // the second gives the OK label and the global font name and size.
    const SkinDocuments documents = folder.documents(
        {}, {{{u"DLG", u"BUTTON_OK"}, u"OK,10,10,30,20,Press here,TRUE"}, {{u"DLG", u"BUTTON_NO"}, u"NO,40,10,30,20,,"}},
        {{{u"DLG", u"BUTTON_OK"}, u"OK"},
         {{u"GLOBAL", u"FONT"}, u"Liberation Sans"},
         {{u"GLOBAL", u"BTN_FONT_SIZE"}, u"11"}});
    // The second slot is null; the checks on no show the normal picture at rest and the pressed
    // picture when checked.
    const ImageSet images{&normal, nullptr, &hover, &pressed, &disabled};

    CBitmapBtn ok;
    // With -1 as the last argument, the text height comes from BTN_FONT_SIZE: 11.
    CreateSkinButton(ok, documents, u"DLG", u"BUTTON_OK", images, &window, true, 0, 4, -1);
    EXPECT_EQ(ok.parentWidget(), &window);
    EXPECT_EQ(ok.geometry(), QRect(10, 10, 30, 20));
    EXPECT_TRUE(ok.isVisible());
    EXPECT_TRUE(ok.toggle);
    EXPECT_EQ(ok.toolTip(), "Press here");
    EXPECT_EQ(ok.GetText(), "OK");
    EXPECT_EQ(ok.textAlign, 0);
    EXPECT_EQ(ok.faceName, "Liberation Sans");
    EXPECT_EQ(ok.textHeight, 11);

    CBitmapBtn no;
    // With 9 the text height is 9, although the document still says 11.
    CreateSkinButton(no, documents, u"DLG", u"BUTTON_NO", images, &window, false, 1, 0, 9);
    EXPECT_FALSE(no.toggle);
    EXPECT_TRUE(no.GetText().isEmpty());
    EXPECT_EQ(no.textHeight, 9);
    EXPECT_EQ(shown(no), kRed);
    no.checked = true;
    EXPECT_EQ(shown(no), kBlue);
}

class LightTest : public ButtonTest {
protected:
    LightTest() {
        place(key);
        // The first picture is the lit one and the second the unlit base, both cut with the
        // button's rectangle.
        key.SetLightPictures(test::filled(100, 60, 0xFFFFFFFF), test::filled(100, 60, 0xFF000000), kButtonRect);
    }
    // The red channel at (5, 5) of a fresh grab.
    int shownRed() { return qRed(shown(key)); }
    CBitmapBtnEx key;
};

TEST_F(LightTest, OverlayAlphaIsAtMost170) {
    // OverlayAlpha maps levels 0 to 100 onto 0 to 170 and clamps outside them: 50 gives 85, 250
    // gives 170, and -5 gives 0.
    EXPECT_EQ(OverlayAlpha(100), 170);
    EXPECT_EQ(OverlayAlpha(50), 85);
    EXPECT_EQ(OverlayAlpha(1), 1);
    EXPECT_EQ(OverlayAlpha(0), 0);
    EXPECT_EQ(OverlayAlpha(-5), 0);
    EXPECT_EQ(OverlayAlpha(250), 170);
}

TEST_F(LightTest, LitPictureBlendsOverTheUnlitOneWithTheLevelsAlpha) {
    key.lightLevel = 100;
    // White over black at alpha 170 gives 0 + 255 × 170 / 255 = 170 in each channel, within 1.
    EXPECT_NEAR(shownRed(), 170, 1);
    EXPECT_EQ(qBlue(shown(key)), qRed(shown(key)));  // white over black: grey, not the normal picture
    key.lightLevel = 1;
    EXPECT_LE(shownRed(), 2);
    EXPECT_EQ(qGreen(shown(key)), qRed(shown(key)));
    key.lightLevel = 0;
    // At level 0 no light is drawn, so the normal red picture shows, not the black unlit one.
    EXPECT_EQ(shown(key), kRed);
}

TEST_F(LightTest, TheLightAddsToTheUnlitPictureAndSaturates) {
    const QImage grey = test::filled(100, 60, 0xFF646464);  // 100 in every channel
    key.SetLightPictures(grey, grey, kButtonRect);
    key.lightLevel = 100;
    EXPECT_EQ(shown(key), 0xFFA6A6A6u) << "100 + 100 x 170 / 255 = 166";
    key.lightLevel = 50;
    // Level 50 gives alpha 85: 100 + 100 × 85 / 255 = 100 + 33 = 133, with integer division.
    EXPECT_EQ(qRed(shown(key)), 100 + 100 * 85 / 255);

    key.SetLightPictures(test::filled(100, 60, 0xFFC8FF00), test::filled(100, 60, 0xFFC80010), kButtonRect);
    key.lightLevel = 100;
    EXPECT_EQ(shown(key), qRgb(255, 170, 16)) << "200 + 133 saturates; a dark lit channel adds nothing";
}

// Every channel value of the lit picture at every alpha, each channel on its
// own, in a part of the picture: the integer blend, held at 255.
TEST(ComposeLightTest, EveryValueAtEveryAlphaIsTheIntegerBlend) {
    // Row 1 holds the test values. Rows 0 and 2, white over black, lie outside the rectangle and
    // must not reach the frame.
    QImage lit(256, 3, QImage::Format_RGB32);
    QImage base(256, 3, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x) {
        lit.setPixel(x, 1, qRgb(x, 255 - x, x / 2));
        base.setPixel(x, 1, qRgb(90, x, 255 - x));
        lit.setPixel(x, 0, 0xFFFFFFFFu);
        base.setPixel(x, 0, 0xFF000000u);
        lit.setPixel(x, 2, 0xFFFFFFFFu);
        base.setPixel(x, 2, 0xFF000000u);
    }
    // Divides before clamping to 255, which is the integer blend expected of ComposeLight.
    const auto add = [](int under, int light, int alpha) { return std::min(255, under + light * alpha / 255); };
    QImage frame;
    for (int alpha = 0; alpha < 256; ++alpha) {
        // frame is reused on each pass and comes out the size of the rectangle, 256 by 1, its row
        // 0 matching source row 1.
        ComposeLight(frame, base, lit, QRect(0, 1, 256, 1), alpha);
        ASSERT_EQ(frame.size(), QSize(256, 1));
        for (int x = 0; x < 256; ++x) {
            const QRgb light = lit.pixel(x, 1);
            const QRgb under = base.pixel(x, 1);
            ASSERT_EQ(frame.pixel(x, 0), qRgb(add(qRed(under), qRed(light), alpha), add(qGreen(under), qGreen(light), alpha),
                                              add(qBlue(under), qBlue(light), alpha)))
                << "value " << x << " alpha " << alpha;
        }
    }
}

TEST_F(LightTest, NoLightWithATextWhenCheckedOrInTheWrongHoverState) {
    key.lightLevel = 100;
    key.checked = true;
    // A checked key shows the pressed picture, not the light.
    EXPECT_EQ(shown(key), kBlue);
    key.checked = false;

    move(key, {5, 5});
    EXPECT_EQ(shown(key), kGreen);  // hovered: the light shows only while not hovered
    // lightOnHover reverses the rule: the light shows while hovered, and leaving brings back the
    // normal picture.
    key.lightOnHover = true;
    EXPECT_NEAR(shownRed(), 170, 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&key, &leave);
    EXPECT_EQ(shown(key), kRed);

    key.lightOnHover = false;
    key.SetText(QStringLiteral("A"));
    // A key with text shows no light, whatever its level.
    EXPECT_FALSE(key.showsLight());
}

}  // namespace
}  // namespace zr::skin
