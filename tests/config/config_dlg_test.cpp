/*
 * Tests the configuration window end to end through ConfigHarness. Each test writes a record to
 * the harness's settings file and starts the window on it. It then clicks main buttons, shows
 * pages or posts messages as the service would. Finally it checks the working copy, the saved
 * copy, the file on disk, the boxes shown and the pixels painted. Helper objects record what
 * reaches the service, the message boxes and windows with given titles, and they answer the boxes
 * and confirmations. Together the tests pin down which actions write the file, which reach only
 * the working copy, and which reach both copies.
 */
#include "config/config_dlg.hpp"

#include "config/box_texts.hpp"
#include "config/skin/control_messages.hpp"
#include "core/config_files.hpp"
#include "core/settings_file.hpp"
#include "support/config_harness.hpp"
#include "tests/support/default_record.hpp"

#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace zr::config {
namespace {

using test::BoxAnswerer;

using test::defaultRecord;

// Reads the settings file as it is on disk now, to tell what was written from what only the window
// holds.
ConfigRecord storedRecord() { return importConfiguration(test::ConfigHarness::settingsFile()); }

class ConfigDlgTest : public ::testing::Test {
protected:
    // Starts the window on a settings file holding `record`.
    void startWith(const ConfigRecord& record) {
        // An ASSERT in a helper ends only the helper, so a failed write or start is reported and
        // the calling test goes on.
        ASSERT_TRUE(writeRecord(record, test::ConfigHarness::settingsFile()));
        ASSERT_TRUE(harness.start());
    }
    void start() { startWith(*defaultRecord()); }

    CConfigDlg& window() { return *harness.window; }
    bool checked(MainButton which) { return window().button(which).checked; }
    // Gives the text the window would show for that situation, taken from its own skin documents,
    // for comparison with what a box received.
    QString boxText(BoxText text) { return BoxTextString(window().documents(), text); }

    // One harness per test; its window, desktop records and environment folder are what the tests
    // read and set.
    test::ConfigHarness harness;
};

TEST_F(ConfigDlgTest, OpensOnTheMacroPageWithTheStoredConfigurationInBothCopies) {
    auto record = defaultRecord();
    // groupId 2 is the third profile and keyboardMode 1 is game mode, so Profile3 and Game are the
    // buttons expected to be checked.
    record->groupId = 2;
    record->keyboardMode = 1;
    record->groups[2].buttonInfo[7] = 0x1E;
    startWith(*record);

    EXPECT_TRUE(window().holdsTitle());
    EXPECT_EQ(window().windowTitle(), "ZR440 Gaming Keyboard");
    // No window with the tray program's title exists, so the window starts that program once.
    EXPECT_EQ(harness.desktop.started, std::vector<std::string>{"lantern"});
    EXPECT_TRUE(window().workingCopy() == *record);
    EXPECT_TRUE(window().savedCopy() == *record);
    EXPECT_EQ(window().currentPage(), 0);
    EXPECT_TRUE(checked(MainButton::Macro));
    EXPECT_TRUE(checked(MainButton::Profile3));
    EXPECT_FALSE(checked(MainButton::Profile1));
    EXPECT_TRUE(checked(MainButton::Game));
    EXPECT_FALSE(checked(MainButton::Normal));
    EXPECT_TRUE(window().macroPage().isVisible());
    EXPECT_FALSE(window().keyboard().isVisible());
    EXPECT_EQ(window().keyboard().notifyWindow, nullptr);
    EXPECT_TRUE(window().button(MainButton::Apply).pressShift);
    EXPECT_FALSE(window().button(MainButton::Import).pressShift);
    // The glowing hover captions follow the first frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().overCaptionsPainted(); }, 5000));
}

TEST_F(ConfigDlgTest, TheTrayProgramIsStartedOnlyWhenItIsNotRunning) {
    // A window with the tray program's title exists for the length of the test, so the window
    // finds the program running and starts nothing.
    test::TitledRecorder lantern(names::kTitleLantern);
    start();
    EXPECT_TRUE(harness.desktop.started.empty());
}

TEST_F(ConfigDlgTest, WithoutTheKeyboardItSaysSoAndEnds) {
    // A device plug value of 0 in the settings file means no keyboard. Start then fails after
    // exactly one box.
    ASSERT_TRUE(writeDevicePlug(test::ConfigHarness::settingsFile(), 0));
    BoxAnswerer boxes;
    EXPECT_FALSE(harness.start());
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], BoxTextString(skin::LoadSkinDocuments(ZR_BIN_DIR), BoxText::DeviceNotFound));
    EXPECT_FALSE(boxes.messages[0].isEmpty());
    EXPECT_TRUE(harness.desktop.started.empty());
}

TEST_F(ConfigDlgTest, EachPageTakesTheKeyboardPictureAndSetsTheLightingMode) {
    auto record = defaultRecord();
    record->keyboardMode = 1;
    record->groupId = 1;
    startWith(*record);
    CKeyboardDlg& keyboard = window().keyboard();
    // A reference into the working copy. Its effectEnabled is read after each page switch to see
    // what the page changed.
    const LightBlock& active = window().workingCopy().groups[1].light;

    harness.showPage(1);
    EXPECT_TRUE(window().keyPage().isVisible());
    EXPECT_FALSE(window().macroPage().isVisible());
    // The picture is moved for each page: to (63,156) for the key page and to (64,236) for the
    // lighting page.
    EXPECT_EQ(keyboard.pos(), QPoint(63, 156));
    EXPECT_TRUE(keyboard.isVisible());
    EXPECT_EQ(keyboard.notifyWindow, &window().keyPage());

    harness.showPage(2);
    EXPECT_TRUE(window().lightPage().isVisible());
    EXPECT_EQ(keyboard.pos(), QPoint(64, 236));
    EXPECT_EQ(keyboard.notifyWindow, &window().lightPage());
    EXPECT_EQ(window().lightPage().keyboard(), &keyboard);
    EXPECT_EQ(window().lightPage().lightBlock(), &active);
    EXPECT_EQ(active.effectEnabled, 0);
    EXPECT_TRUE(checked(MainButton::Light));

    // Showing the effects page turns effects on only in the active profile's block, takes the
    // picture from the lighting page and unchecks Light.
    harness.showPage(3);
    EXPECT_EQ(keyboard.notifyWindow, &window().demoPage());
    EXPECT_EQ(window().lightPage().keyboard(), nullptr);
    EXPECT_EQ(window().demoPage().keyboard(), &keyboard);
    EXPECT_EQ(active.effectEnabled, 1);
    EXPECT_EQ(window().workingCopy().normalLight.effectEnabled, 1) << "the other block is left as it was";
    EXPECT_FALSE(checked(MainButton::Light));

    // Back on the macro page, every page gives up the picture and it is hidden.
    harness.showPage(0);
    EXPECT_FALSE(keyboard.isVisible());
    EXPECT_EQ(keyboard.notifyWindow, nullptr);
    EXPECT_EQ(window().demoPage().keyboard(), nullptr);
}

// Pages are built when first shown: one first shown after the keyboard
// changed the mode, the profile and the lighting shows them like a page
// built at the start, and lies where it would have lain.
TEST_F(ConfigDlgTest, APageFirstShownLateShowsWhatChangedBeforeIt) {
    auto record = defaultRecord();
    record->groups[2].buttonInfo[5] = 0x2B;
    startWith(*record);
    // The mode, profile and lighting changes all arrive before page 2 has ever been built.
    ASSERT_TRUE(harness.post(msg::kModeChanged, 0, 1));
    ASSERT_TRUE(harness.post(msg::kProfileChanged, 0, 2));
    ASSERT_TRUE(harness.post(msg::kLightModeChanged, 0, 1));

    harness.showPage(2);
    CLightOptionDlg& light = window().lightPage();
    EXPECT_EQ(light.lightBlock(), &window().workingCopy().groups[2].light);
    EXPECT_EQ(light.lightBlock()->customIndex, 1);
    const QObjectList& stacked = window().children();
    // For widgets, children() follows stacking order with the topmost last, so a lower index lies
    // beneath.
    EXPECT_LT(stacked.indexOf(&window().keyboard()), stacked.indexOf(&light)) << "the page lies over the picture";
    EXPECT_LT(stacked.indexOf(&window().macroPage()), stacked.indexOf(&window().keyboard()));

    harness.showPage(1);
    EXPECT_TRUE(window().keyPage().gameMode());
    EXPECT_EQ(window().keyPage().editedRow(), 0);
    // Only buttonInfo[5] of the third profile was set in the record, so key 5 shows as remapped
    // and its neighbour key 6 does not.
    EXPECT_TRUE(window().keyboard().key(5).checked) << "the remap of the third profile shows";
    EXPECT_FALSE(window().keyboard().key(6).checked);
    EXPECT_LT(stacked.indexOf(&window().keyboard()), stacked.indexOf(&window().keyPage()));

    harness.showPage(3);
    EXPECT_EQ(window().demoPage().lightBlock(), &window().workingCopy().groups[2].light);
    EXPECT_EQ(window().workingCopy().groups[2].light.effectEnabled, 1);
}

TEST_F(ConfigDlgTest, ProfileAndModeButtonsEditTheWorkingCopyOnly) {
    start();
    harness.click(MainButton::Profile2);
    harness.click(MainButton::Game);
    EXPECT_EQ(window().workingCopy().groupId, 1);
    EXPECT_EQ(window().workingCopy().keyboardMode, 1);
    EXPECT_TRUE(checked(MainButton::Profile2));
    EXPECT_FALSE(checked(MainButton::Profile1));
    EXPECT_TRUE(checked(MainButton::Game));
    EXPECT_EQ(window().savedCopy().groupId, 0);
    EXPECT_EQ(window().savedCopy().keyboardMode, 0);
    // The file on disk still holds the first profile, because profile and mode clicks never write
    // it.
    EXPECT_EQ(storedRecord().groupId, 0) << "nothing is written before Apply";
}

TEST_F(ConfigDlgTest, ResetOnTheCustomLightingPageShowsTheEffectsPage) {
    auto record = defaultRecord();
    record->normalLight.customLevel = 3;
    startWith(*record);
    harness.showPage(2);
    // Reset from the custom lighting page switches to the effects page, which turns effects on.
    // The expected record is therefore the default with effectEnabled 1, and customLevel 3 is
    // gone.
    harness.click(MainButton::Reset);
    EXPECT_EQ(window().currentPage(), 3);
    EXPECT_TRUE(checked(MainButton::Demo));
    EXPECT_TRUE(window().demoPage().isVisible());
    auto expected = defaultRecord();
    expected->normalLight.effectEnabled = 1;
    EXPECT_TRUE(window().workingCopy() == *expected);
}

TEST_F(ConfigDlgTest, ApplyWritesTheSettingsAndWaitsForTheServiceToSendThem) {
    // The fake service lasts for the whole test, so Apply and OK both find it.
    test::FakeService service;
    start();
    harness.click(MainButton::Profile3);
    harness.showPage(2);
    // The record button must be a toggle for the click below to start recording.
    ASSERT_TRUE(window().lightPage().recordButton().toggle);
    QTest::mouseClick(&window().lightPage().recordButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(window().lightPage().recording());

    BoxAnswerer boxes;
    // Apply stops recording, writes the file, sends one download and shows a progress box until
    // the service ends it.
    harness.click(MainButton::Apply);
    EXPECT_EQ(boxes.progressBoxes, 1) << "the progress box showed until the service closed it";
    EXPECT_FALSE(window().lightPage().recording());
    ASSERT_EQ(service.withNumber(msg::kDownload).size(), 1u);
    EXPECT_TRUE(storedRecord() == window().workingCopy());
    EXPECT_TRUE(window().savedCopy() == window().workingCopy());
    EXPECT_TRUE(window().isVisible());

    harness.click(MainButton::Ok);
    // OK sends a second download and accepts the dialog.
    EXPECT_EQ(service.withNumber(msg::kDownload).size(), 2u);
    EXPECT_EQ(window().result(), QDialog::Accepted);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(ConfigDlgTest, WithoutTheServiceApplyOnlyWritesTheSettings) {
    start();
    harness.click(MainButton::Game);
    BoxAnswerer boxes;
    harness.click(MainButton::Apply);
    // With no service, no progress box appears, yet the file and the saved copy take the new mode.
    EXPECT_EQ(boxes.progressBoxes, 0);
    EXPECT_EQ(storedRecord().keyboardMode, 1);
    EXPECT_EQ(window().savedCopy().keyboardMode, 1);
}

// The service would otherwise send the old file while the user believes the
// new configuration is on the keyboard.
TEST_F(ConfigDlgTest, ASettingsFileThatCannotBeWrittenIsReportedAndNothingIsSent) {
    test::FakeService service;
    start();
    std::filesystem::remove(test::ConfigHarness::settingsFile());
    // Replacing the settings file with a folder of the same name makes every later write to it
    // fail.
    std::filesystem::create_directory(test::ConfigHarness::settingsFile());
    harness.click(MainButton::Game);

    BoxAnswerer boxes;
    harness.click(MainButton::Ok);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], boxText(BoxText::WriteFailed));
    EXPECT_TRUE(service.received.empty());
    EXPECT_EQ(window().savedCopy().keyboardMode, 0);
    EXPECT_TRUE(window().isVisible()) << "OK keeps the window open when nothing could be saved";
}

TEST_F(ConfigDlgTest, LoadFromKeyboardAsksFirstThenReadsWhatTheServiceWrote) {
    test::FakeService service;
    start();
    harness.click(MainButton::Profile2);
    auto uploaded = defaultRecord();
    uploaded->groupId = 2;
    uploaded->groups[0].buttonInfo[3] = 0x2C;
    // The fake service answers an upload by writing the uploaded record to the settings file and
    // posting the upload-ended message back to the configuration window.
    service.react = [&](const platform::Message& message) {
        if (message.message != msg::kUpload) return;
        EXPECT_TRUE(writeRecord(*uploaded, test::ConfigHarness::settingsFile()));
        platform::post(names::kTitleConfig, msg::kUpload, msg::kUploadEnded);
    };

    {
        // Answering the confirmation with no stops the load before any message reaches the
        // service.
        BoxAnswerer cancel(false);
        harness.click(MainButton::Load);
        EXPECT_EQ(cancel.confirmations, 1);
    }
    EXPECT_TRUE(service.received.empty());
    EXPECT_EQ(window().workingCopy().groupId, 1);

    BoxAnswerer boxes;
    harness.click(MainButton::Load);
    EXPECT_EQ(service.withNumber(msg::kUpload).size(), 1u);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], boxText(BoxText::UploadFinished));
    EXPECT_EQ(window().progressBox(), nullptr);
    EXPECT_TRUE(window().workingCopy() == *uploaded);
    EXPECT_TRUE(checked(MainButton::Profile3));
    // The loaded record goes only into the working copy. Its groupId 2 checks Profile3.
    EXPECT_EQ(window().savedCopy().groupId, 0) << "the saved copy is left as it was";
}

TEST_F(ConfigDlgTest, WithoutTheServiceLoadFromKeyboardStopsAfterTheQuestion) {
    start();
    harness.click(MainButton::Game);
    BoxAnswerer boxes;
    // The question is asked even with no service, and nothing follows it.
    harness.click(MainButton::Load);
    EXPECT_EQ(boxes.confirmations, 1);
    EXPECT_EQ(boxes.progressBoxes, 0);
    EXPECT_EQ(window().workingCopy().keyboardMode, 1) << "the working copy is not reloaded";
}

TEST_F(ConfigDlgTest, AnUploadEndWithoutAnUploadChangesNothing) {
    start();
    // An upload-ended message with no load before it is ignored, and nothing is reloaded from the
    // file.
    ASSERT_TRUE(harness.post(msg::kUpload, msg::kUploadEnded));
    EXPECT_TRUE(window().workingCopy() == *defaultRecord());
}

TEST_F(ConfigDlgTest, ModeAndProfileOfTheKeyboardGoToBothCopies) {
    start();
    // 0x10002 packs mode 1 in the high 16 bits and profile 2 in the low 16 bits.
    ASSERT_TRUE(harness.post(msg::kUpload, msg::kUploadModeAndProfile, 0x10002));
    EXPECT_EQ(window().workingCopy().keyboardMode, 1);
    EXPECT_EQ(window().workingCopy().groupId, 2);
    EXPECT_EQ(window().savedCopy().keyboardMode, 1);
    EXPECT_EQ(window().savedCopy().groupId, 2);
    EXPECT_TRUE(checked(MainButton::Profile3));
    EXPECT_TRUE(checked(MainButton::Game));

    // A mode change from the keyboard also goes into both copies and moves the checked mode
    // button.
    ASSERT_TRUE(harness.post(msg::kModeChanged, 0, 0));
    EXPECT_EQ(window().workingCopy().keyboardMode, 0);
    EXPECT_EQ(window().savedCopy().keyboardMode, 0);
    EXPECT_TRUE(checked(MainButton::Normal));
}

TEST_F(ConfigDlgTest, AProfileChangeOnTheKeyboardKeepsUnsavedEditsOfTheOldProfile) {
    start();
    // An unsaved edit to the first profile, made directly in the working copy.
    window().workingCopy().groups[0].buttonInfo[5] = 0x2B;
    // The profile switch goes into both copies but leaves the rest of the working copy as it was.
    ASSERT_TRUE(harness.post(msg::kProfileChanged, 0, 1));
    EXPECT_EQ(window().workingCopy().groupId, 1);
    EXPECT_EQ(window().savedCopy().groupId, 1);
    EXPECT_TRUE(checked(MainButton::Profile2));
    EXPECT_EQ(window().workingCopy().groups[0].buttonInfo[5], 0x2B);
    EXPECT_EQ(window().savedCopy().groups[0].buttonInfo[5], 0);
}

// The window repaints only the controls that change; what it leaves on the
// screen after each profile change (profile buttons, G-key labels) must be
// what painting the whole window shows, everywhere inside its shape.
TEST_F(ConfigDlgTest, AProfileChangeFromTheKeyboardLeavesWhatAFullRepaintShows) {
    auto record = defaultRecord();
    record->keyboardMode = 1;
    record->groups[1].exKeyBtnFun[0] = kFunctionDisabled;
    record->groups[2].macros[3].function = kFunctionDisabled;
    startWith(*record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().overCaptionsPainted(); }, 5000));
    // The window's mask is its shape. Only pixels inside it are compared.
    const QRegion shape = window().windowHandle()->mask();
    EXPECT_FALSE(shape.isEmpty()) << "the window system cuts the window";
    // Profiles 1, 2, 0 and then 2 again cover switches in both directions and a return to a
    // profile shown before.
    for (const int profile : {1, 2, 0, 2}) {
        SCOPED_TRACE(profile);
        ASSERT_TRUE(harness.post(msg::kProfileChanged, 0, profile));
        QCoreApplication::processEvents();
        // The backing store's image holds what is on screen after the partial repaints. grab()
        // paints the whole window afresh for comparison.
        const auto* screen = dynamic_cast<const QImage*>(window().backingStore()->paintDevice());
        ASSERT_NE(screen, nullptr);
        const QImage shown = screen->convertToFormat(QImage::Format_RGB32);
        const QImage whole = window().grab().toImage().convertToFormat(QImage::Format_RGB32);
        int differing = 0;
        // Counts every pixel inside the shape where the two images differ. The rectangles of a
        // QRegion do not overlap, so no pixel is counted twice.
        for (const QRect& part : shape)
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x)
                    differing += shown.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

// A control that tells Qt it covers itself is repainted without the page and
// window beneath it: in every state it must then paint each of its pixels
// (within its shape, when it has one).
TEST_F(ConfigDlgTest, AControlRepaintedAloneCoversItselfInEveryState) {
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().overCaptionsPainted(); }, 5000));
    // Visiting the key page and coming back builds that page's controls before they are inspected.
    harness.showPage(1);
    harness.showPage(0);
    for (int which = 0; which < kMainButtonCount; ++which) {
        const skin::CBitmapBtn& button = window().button(static_cast<MainButton>(which));
        // A main button is marked opaque exactly when it does not shift when pressed.
        EXPECT_NE(button.testAttribute(Qt::WA_OpaquePaintEvent), button.pressShift) << which;
    }
    int opaque = 0;
    for (QAbstractButton* control : window().findChildren<QAbstractButton*>()) {
        auto* button = dynamic_cast<skin::CBitmapBtn*>(control);
        if (button == nullptr || !button->testAttribute(Qt::WA_OpaquePaintEvent)) continue;
        ++opaque;
        const bool wasChecked = button->checked;
        const bool wasEnabled = button->isEnabled();
        const struct {
            bool checked, down, enabled;
        } states[] = {{false, false, true}, {true, false, true}, {false, true, true}, {false, false, false}};
        for (const auto& state : states) {
            SCOPED_TRACE(testing::Message() << button->objectName().toStdString() << " at " << button->x() << ","
                                            << button->y() << " checked " << state.checked << " down " << state.down
                                            << " enabled " << state.enabled);
            button->checked = state.checked;
            button->setDown(state.down);
            button->setEnabled(state.enabled);
            QImage canvas(button->size(), QImage::Format_ARGB32_Premultiplied);
            // The canvas starts transparent, so any pixel the button leaves unpainted keeps alpha
            // 0 and is counted.
            canvas.fill(Qt::transparent);
            button->render(&canvas, {}, {}, QWidget::DrawChildren);
            // A button without a mask must cover its whole rectangle.
            const QRegion shape = button->mask().isEmpty() ? QRegion(button->rect()) : button->mask();
            int uncovered = 0;
            for (const QRect& part : shape)
                for (int y = part.top(); y <= part.bottom(); ++y)
                    for (int x = part.left(); x <= part.right(); ++x)
                        uncovered += qAlpha(canvas.pixel(x, y)) != 255 ? 1 : 0;
            EXPECT_EQ(uncovered, 0);
        }
        // Each button's checked, down and enabled states are restored, so later buttons and checks
        // see the window as it was.
        button->checked = wasChecked;
        button->setDown(false);
        button->setEnabled(wasEnabled);
    }
    // The lower bound on the count makes the test fail if too few opaque buttons were inspected.
    EXPECT_GE(opaque, 2 * CMacroManageDlg::kGKeys + kGroupCount);
}

TEST_F(ConfigDlgTest, ALevelFromTheKeyboardGoesToTheEffectOrToThePatterns) {
    auto record = defaultRecord();
    record->normalLight.effectEnabled = 1;
    record->normalLight.effectMode = 1;
    startWith(*record);
    // With effects on and effect mode 1, the level goes into effectLevel[1] of both copies and
    // customLevel is left alone.
    ASSERT_TRUE(harness.post(msg::kLevelChanged, 0, 3));
    EXPECT_EQ(window().workingCopy().normalLight.effectLevel[1], 3);
    EXPECT_EQ(window().savedCopy().normalLight.effectLevel[1], 3);
    EXPECT_EQ(window().workingCopy().normalLight.customLevel, 0);

    // Breathing has no stored level.
    ASSERT_TRUE(harness.post(msg::kLightModeChanged, 1, 3));
    EXPECT_EQ(window().savedCopy().normalLight.effectMode, 3);
    const auto before = std::make_unique<ConfigRecord>(window().workingCopy());
    // A level arriving while mode 3 is on leaves the working copy untouched.
    ASSERT_TRUE(harness.post(msg::kLevelChanged, 0, 2));
    EXPECT_TRUE(window().workingCopy() == *before);

    // wParam 0 switches to custom patterns with index 1. Later levels then go into customLevel.
    ASSERT_TRUE(harness.post(msg::kLightModeChanged, 0, 1));
    EXPECT_EQ(window().workingCopy().normalLight.effectEnabled, 0);
    EXPECT_EQ(window().workingCopy().normalLight.customIndex, 1);
    EXPECT_EQ(window().savedCopy().normalLight.customIndex, 1);
    EXPECT_EQ(window().savedCopy().normalLight.effectEnabled, 0);
    ASSERT_TRUE(harness.post(msg::kLevelChanged, 0, 4));
    EXPECT_EQ(window().workingCopy().normalLight.customLevel, 4);
    EXPECT_EQ(window().savedCopy().normalLight.customLevel, 4);
}

TEST_F(ConfigDlgTest, ALightingChangeFromTheKeyboardStopsPatternRecording) {
    auto record = defaultRecord();
    record->normalLight.effectEnabled = 0;
    startWith(*record);
    harness.showPage(2);
    QTest::mouseClick(&window().lightPage().recordButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(window().lightPage().recording());
    ASSERT_TRUE(harness.post(msg::kLevelChanged, 0, 2));
    EXPECT_FALSE(window().lightPage().recording());
    // Level 2 shows on the picture's keys as a light level of 50.
    EXPECT_EQ(window().keyboard().key(0).lightLevel, 50);
}

TEST_F(ConfigDlgTest, APatternRecordedOnTheKeyboardComesOverWithoutOtherEdits) {
    auto record = defaultRecord();
    startWith(*record);
    // An unsaved edit that must survive the recorded pattern coming over.
    window().workingCopy().groups[1].buttonInfo[9] = 0x22;
    auto stored = defaultRecord();
    stored->normalLight.effectEnabled = 0;
    stored->normalLight.customIndex = 1;
    stored->normalLight.customPattern[1][12] = 1;
    stored->normalLight.customPattern[0][13] = 1;
    stored->groups[2].buttonInfo[1] = 0x05;
    // The file holds custom pattern 1 with key 12 lit, a change to pattern 0 and a remap, so the
    // test can check which of them are taken.
    ASSERT_TRUE(writeRecord(*stored, test::ConfigHarness::settingsFile()));

    // On the macro page the page stays.
    ASSERT_TRUE(harness.post(msg::kUpload, msg::kUploadPatternRecorded, 1));
    EXPECT_EQ(window().currentPage(), 0);
    const LightBlock& light = window().workingCopy().normalLight;
    EXPECT_EQ(light.customIndex, 1);
    EXPECT_EQ(light.effectEnabled, 0);
    EXPECT_EQ(light.customPattern[1][12], 1);
    EXPECT_EQ(light.customPattern[0][13], 0) << "only the recorded pattern comes over";
    EXPECT_EQ(window().workingCopy().groups[1].buttonInfo[9], 0x22);
    EXPECT_EQ(window().workingCopy().groups[2].buttonInfo[1], 0);
    // The saved copy, unlike the working copy, becomes the whole stored record.
    EXPECT_TRUE(window().savedCopy() == *stored);

    // On the effects page the custom lighting page comes up.
    harness.showPage(3);
    // From the effects page the same message switches to the custom lighting page, whose picture
    // shows key 12 lit.
    ASSERT_TRUE(harness.post(msg::kUpload, msg::kUploadPatternRecorded, 1));
    EXPECT_EQ(window().currentPage(), 2);
    EXPECT_TRUE(checked(MainButton::Light));
    EXPECT_TRUE(window().keyboard().key(12).checked);
}

// Values from another program never index outside a table.
TEST_F(ConfigDlgTest, OutOfRangeValuesFromTheServiceAreIgnored) {
    start();
    const struct {
        std::uint32_t number;
        std::int64_t wParam;
        std::int64_t lParam;
    } cases[] = {
        {msg::kProfileChanged, 0, 3},  {msg::kProfileChanged, 0, -1}, {msg::kModeChanged, 0, 2},
        {msg::kLightModeChanged, 0, 2}, {msg::kLightModeChanged, 1, 5}, {msg::kLightModeChanged, 7, 0},
        {msg::kLevelChanged, 0, 5},    {msg::kUpload, msg::kUploadPatternRecorded, 2},
        {msg::kUpload, msg::kUploadModeAndProfile, 0x10003}, {msg::kUpload, msg::kUploadModeAndProfile, 0x20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " " << c.wParam << " " << c.lParam);
        // Both copies are checked after every message, so any message that is accepted shows up in
        // its own case.
        ASSERT_TRUE(harness.post(c.number, c.wParam, c.lParam));
        EXPECT_TRUE(window().workingCopy() == *defaultRecord());
        EXPECT_TRUE(window().savedCopy() == *defaultRecord());
    }
}

// Enter presses the focused control like a click (so Enter on OK applies and
// closes); Escape and an Enter that no control takes leave the window open.
TEST_F(ConfigDlgTest, EscapeEnterAndTheRightButtonWorkNoControl) {
    start();
    harness.click(MainButton::Game);
    for (const MainButton which : {MainButton::Reset, MainButton::Cancel, MainButton::Apply})
        QTest::mouseClick(&window().button(which), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(window().workingCopy().keyboardMode, 1);
    // Escape and Enter on the window, then Escape on OK, Cancel and Close, must neither close the
    // window nor write the file.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(&window(), key);
    for (const MainButton which : {MainButton::Ok, MainButton::Cancel, MainButton::Close})
        QTest::keyClick(&window().button(which), Qt::Key_Escape);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(storedRecord() == *defaultRecord());
}

TEST_F(ConfigDlgTest, CloseFromAnotherProgramClosesTheBoxesFirst) {
    start();
    // Windows with the switch and warning titles record what reaches them.
    test::TitledRecorder switchKey(names::kTitleSwitch);
    test::TitledRecorder warning(names::kTitleWarning);
    harness.click(MainButton::Game);
    ASSERT_TRUE(harness.post(msg::kClose));
    EXPECT_EQ(window().result(), QDialog::Rejected);
    EXPECT_FALSE(window().isVisible());
    // The close messages are waited for for up to 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !switchKey.received.empty() && !warning.received.empty(); }, 5000));
    EXPECT_EQ(switchKey.received[0].message, msg::kClose);
    EXPECT_EQ(storedRecord().keyboardMode, 0) << "closing never writes the settings";
}

TEST_F(ConfigDlgTest, CancelAndCloseDropTheWorkingCopy) {
    for (const MainButton which : {MainButton::Cancel, MainButton::Close}) {
        // Each button gets its own harness and window, started on the file as it is. Neither
        // button writes the file, so the stored mode stays 0.
        test::ConfigHarness own;
        ASSERT_TRUE(own.start());
        own.click(MainButton::Game);
        own.click(which);
        EXPECT_EQ(own.window->result(), QDialog::Rejected);
        EXPECT_FALSE(own.window->isVisible());
        EXPECT_EQ(storedRecord().keyboardMode, 0);
    }
}

TEST_F(ConfigDlgTest, ExportThenImportGivesTheWorkingCopyBack) {
    start();
    harness.click(MainButton::Profile3);
    // An edit made only in the working copy, so the round trip can be seen to carry it.
    window().workingCopy().groups[2].light.customPattern[1][40] = 1;
    auto exported = std::make_unique<ConfigRecord>(window().workingCopy());
    // The harness's desktop answers the save dialog with this path.
    harness.desktop.fileToSave = harness.environment.folder() / "mine.conf";
    harness.click(MainButton::Export);
    EXPECT_TRUE(storedRecord() == *defaultRecord()) << "export leaves the settings file alone";

    // Reset brings the working copy back to the default before the import restores the exported
    // record.
    harness.click(MainButton::Reset);
    harness.desktop.fileToOpen = harness.desktop.fileToSave;
    harness.click(MainButton::Import);
    EXPECT_TRUE(window().workingCopy() == *exported);
    EXPECT_TRUE(checked(MainButton::Profile3));
    EXPECT_TRUE(window().savedCopy() == *defaultRecord());

    // Cancelled dialogs change nothing.
    harness.desktop.fileToOpen.reset();
    harness.click(MainButton::Reset);
    harness.click(MainButton::Import);
    EXPECT_TRUE(window().workingCopy() == *defaultRecord());
}

TEST_F(ConfigDlgTest, AnExportThatCannotBeWrittenIsReported) {
    start();
    harness.desktop.fileToSave = harness.environment.folder().path();  // a folder is in the way
    BoxAnswerer boxes;
    harness.click(MainButton::Export);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], boxText(BoxText::WriteFailed));
}

TEST_F(ConfigDlgTest, ImportRefusesAFileThatIsNoConfiguration) {
    start();
    harness.click(MainButton::Profile2);
    auto before = std::make_unique<ConfigRecord>(window().workingCopy());
    const auto garbage = harness.environment.folder() / "notes.conf";
    test::writeBytes(garbage, "just some notes\n");
    // Text that is no configuration and a path with no file each produce their own box.
    const std::pair<std::filesystem::path, BoxText> cases[] = {
        {garbage, BoxText::NotConfiguration},
        {harness.environment.folder() / "missing.conf", BoxText::ReadFailed},
    };
    for (const auto& [path, text] : cases) {
        harness.desktop.fileToOpen = path;
        BoxAnswerer boxes;
        harness.click(MainButton::Import);
        ASSERT_EQ(boxes.messages.size(), 1u) << path;
        EXPECT_EQ(boxes.messages[0], boxText(text));
        EXPECT_FALSE(boxes.messages[0].isEmpty());
        EXPECT_TRUE(window().workingCopy() == *before) << "the working copy is unchanged";
    }
}

TEST_F(ConfigDlgTest, ImportSaysWhichMacroKeysItResetAndKeepsTheRest) {
    start();
    auto record = std::make_unique<ConfigRecord>(*defaultRecord());
    record->keyboardMode = 1;
    record->groups[1].macros[4].function = kFunctionMacro;
    record->groups[1].macros[4].events[0] = {0, 0x04, 5};
    const auto path = harness.environment.folder() / "edited.conf";
    ASSERT_TRUE(writeRecord(*record, path));
    // A hand edit that leaves G5 of the second profile a value of the wrong length.
    ASSERT_TRUE(writeBlock(path, "GROUP1", "MACRO_INFO4", std::vector<std::uint8_t>(10, 1)));

    harness.desktop.fileToOpen = path;
    BoxAnswerer boxes;
    harness.click(MainButton::Import);
    // The box names the keys that were reset: profile index 1, key index 4, which the text shows
    // as G5.
    MacroKeySet reset;
    reset.add(1, 4);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], ResetMacroKeysString(window().documents(), reset));
    EXPECT_TRUE(boxes.messages[0].contains(u"G5")) << boxes.messages[0].toStdString();
    EXPECT_EQ(window().workingCopy().keyboardMode, 1);
    // The rest of the file, mode 1 included, is still taken in. Only the damaged macro falls back
    // to standard.
    EXPECT_EQ(window().workingCopy().groups[1].macros[4].function, kFunctionStandard);
}

TEST_F(ConfigDlgTest, HelpOpensTheHelpDocumentOfTheProgramFolder) {
    start();
    harness.click(MainButton::Help);
    ASSERT_EQ(harness.desktop.opened.size(), 1u);
    // The help document is looked for beside the program and must exist there.
    EXPECT_EQ(harness.desktop.opened[0].filename(), "ZR440 html.htm");
    EXPECT_TRUE(std::filesystem::exists(harness.desktop.opened[0]));
}

TEST_F(ConfigDlgTest, AClickOnTheBackgroundOrAMenuChoiceReachingTheWindowClosesTheOpenMenu) {
    start();
    window().menus().open(&window(), window().documents());
    QTest::mouseClick(&window(), Qt::LeftButton, {}, QPoint(450, 470));
    EXPECT_EQ(window().menus().menu(), nullptr);

    window().menus().open(&window(), window().documents());
    // A menu-choice message that reaches the window itself closes the open menu as well.
    platform::sendMessage(&window(), msg::kMenuChoice, 0xFFFF, 0x10010000);
    EXPECT_EQ(window().menus().menu(), nullptr);
}

TEST_F(ConfigDlgTest, AfterADisplayChangeTheWindowAndItsBoxesAreCentredAgain) {
    start();
    QWidget warning;
    warning.setWindowTitle(QString::fromUtf8(names::kTitleWarning.data(), static_cast<qsizetype>(names::kTitleWarning.size())));
    warning.resize(200, 100);
    warning.show();
    window().move(5, 5);
    // The warning box, found by its title, is centred on the window after the window is centred
    // again.
    window().DisplayChanged();
    const QRect screen = window().screen()->availableGeometry();
    // The allowance is two pixels of Manhattan distance, so rounding the centre of odd sizes still
    // passes.
    EXPECT_LE((window().geometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_LE((warning.geometry().center() - window().geometry().center()).manhattanLength(), 2);
}

// A monitor unplugged: the window and its boxes must not stay where the
// screen was. The desktop announces the removal; the window then moves.
TEST_F(ConfigDlgTest, AfterAScreenIsRemovedTheWindowAndItsBoxesAreCentredAgain) {
    start();
    QWidget warning;
    warning.setWindowTitle(QString::fromUtf8(names::kTitleWarning.data(), static_cast<qsizetype>(names::kTitleWarning.size())));
    warning.resize(200, 100);
    warning.move(0, 0);
    warning.show();
    window().move(5, 5);
    const QRect screen = window().screen()->availableGeometry();
    const auto centred = [&] {
        return (window().geometry().center() - screen.center()).manhattanLength() <= 2 &&
               (warning.geometry().center() - window().geometry().center()).manhattanLength() <= 2;
    };
    // The window at (5,5) and the box at (0,0) start off centre, so the later pass shows that they
    // moved.
    ASSERT_FALSE(centred());
    // The signal is emitted directly on the application object. Centring follows it and is waited
    // for.
    Q_EMIT qGuiApp->screenRemoved(window().screen());
    EXPECT_TRUE(QTest::qWaitFor(centred, 5000));
}

// An idle window runs no timer at all, on every page.
TEST_F(ConfigDlgTest, AnIdleWindowRunsNoTimerOnAnyPage) {
    start();
    const auto* dispatcher = QAbstractEventDispatcher::instance();
    // Every page is shown in turn, so each is built, shown and left while the timers are checked.
    for (const int page : {3, 0, 1, 2}) {
        harness.showPage(page);
        std::vector<QObject*> objects{&window()};
        // findChildren searches recursively, so controls inside pages are checked along with the
        // window.
        for (QObject* child : window().findChildren<QObject*>()) objects.push_back(child);
        for (QObject* object : objects)
            EXPECT_TRUE(dispatcher->registeredTimers(object).isEmpty())
                << "page " << page << ": " << object->metaObject()->className();
    }
}

}  // namespace
}  // namespace zr::config
