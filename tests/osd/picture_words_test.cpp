// What a screen reader hears of the on-screen display: each picture the
// device service sends, in the words of the string table, on a notification
// that appears with it.
#include "tools/osd/osd_window.hpp"
#include "tools/osd/picture_texts.hpp"
#include "tools/osd/widget_overlay.hpp"

#include "core/names.hpp"
#include "core/osd_pictures.hpp"
#include "platform/endpoint.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include <array>
#include <filesystem>

namespace zr::osd {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kBin(ZR_BIN_DIR);

// The test builds one table from the string table file and makes two kinds of checks. It compares
// hand-written words for each picture file, and it checks that every picture the device service
// can send has words of its own.
TEST(PictureWords, EachPictureIsNamedInTheWordsOfTheStringTable) {
    const PictureTexts texts(kBin / "Strings.xml");
    const struct {
        const char* picture;
        const char* words;
    } cases[] = {
        {"Profile_1.png", "Profile 1"},
        {"Profile_2.png", "Profile 2"},
        {"Profile_3.png", "Profile 3"},
        {"Normal_mode.png", "Normal mode"},
        {"Gamming_mode.png", "Game mode"},
        {"Macro-G1.png", "Macro key G1"},
        {"Macro-G12.png", "Macro key G12"},
        {"Led_Mode_Default.png", "Lighting: Always On"},
        {"Led_Mode_SINGLE_LIGHT.png", "Lighting: Light on Press"},
        {"Led_Mode_SINGLE_BLACK.png", "Lighting: Dark on Press"},
        {"Led_Mode_PULSE.png", "Lighting: Breathing"},
        {"Led_Mode_MARQUEE.png", "Lighting: Marquee"},
        {"Led_Mode_CM1.png", "Lighting: Custom 1"},
        {"Led_Mode_CM2.png", "Lighting: Custom 2"},
        {"Led_Mode_CM1_Record.png", "Editing Custom 1: press keys to light them"},
        {"Led_Mode_CM2_Record.png", "Editing Custom 2: press keys to light them"},
        {"Led_Mode_CM_RecordStop.png", "Pattern saved"},
        {"Led_0%.png", "Brightness 0%"},
        {"Led_50%.png", "Brightness 50%"},
        {"Led_100%.png", "Brightness 100%"},
        {"Other.png", ""},
    };
    // Each case looks up a full path under the binary folder. "Other.png" is expected to give an
    // empty string, so a picture the table does not name yields no words instead of failing.
    for (const auto& c : cases)
        EXPECT_EQ(texts.of((kBin / "OSD" / c.picture).string()), QString::fromUtf8(c.words)) << c.picture;

    // Whatever the device service sends has words, and no two pictures share them.
    QStringList all;
    // The lambda is generic, so it accepts each picture list whatever its size. It looks names up
    // as bare "/OSD/<name>" paths, so those must give the same words as the full paths above.
    const auto collect = [&](const auto& names) {
        for (const std::string_view name : names) all << texts.of("/OSD/" + std::string(name));
    };
    collect(pictures::kProfile);
    collect(pictures::kMode);
    collect(pictures::kMacro);
    collect(pictures::kEffect);
    collect(pictures::kCustom);
    collect(pictures::kRecord);
    collect(pictures::kLevel);
    // The record-stop picture is a single name. It is wrapped in a one-element array so it can go
    // through the same loop as the lists.
    collect(std::array{pictures::kRecordStop});
    // An empty QString in the list would mean some picture the service can send has no words. The
    // whole list is printed on failure.
    EXPECT_FALSE(all.contains(QString())) << all.join(" | ").toStdString();
    // removeDuplicates runs on a copy, because `all` is still joined for the message. It returns
    // how many entries it removed, so 0 means no two pictures share words.
    EXPECT_EQ(QStringList(all).removeDuplicates(), 0) << all.join(" | ").toStdString();
}

TEST(PictureWords, WithoutAStringTableThePicturesHaveNoWords) {
    // The fresh folder is empty, so no Strings.xml exists at that path. Building the table must
    // not throw, and each lookup must give an empty QString.
    const test::TempFolder folder;
    const PictureTexts texts(folder / "Strings.xml");
    EXPECT_EQ(texts.of("/OSD/Profile_2.png"), QString());
    EXPECT_EQ(texts.of("/OSD/Led_50%.png"), QString());
}

// Each test gets a temporary root whose OSD folder holds copies of two pictures from the binary
// folder.
class OsdAnnouncement : public ::testing::Test {
protected:
    test::TempEnvironment environment;
    test::TempFolder root;
    // `root` is declared before `folder`, so it is constructed first and its path already exists
    // when `folder` is computed from it.
    fs::path folder = root / "OSD";

    void SetUp() override {
        // The OSD folder is created before copying, because `copy_file` does not create missing
        // parent folders.
        fs::create_directory(folder);
        for (const char* picture : {"Profile_2.png", "Gamming_mode.png"})
            fs::copy_file(kBin / "OSD" / picture, folder / picture);
    }
    // Sends the picture's path as copy data, in the block `osdPathBlock` builds, to the window
    // titled `names::kTitleOsd`. The tests assert that the send succeeds.
    static bool send(const fs::path& path) {
        return platform::sendCopyData(names::kTitleOsd, 0, platform::osdPathBlock(path.string()));
    }
};

// The window a screen reader meets is a notification named by the picture it
// shows, never by the display's address, and it takes no focus.
TEST_F(OsdAnnouncement, TheShownPictureIsANotificationNamedByItsWords) {
    // The window takes ownership of the overlay, so a reference is kept first to reach the widget
    // after the move.
    auto overlay = std::make_unique<WidgetOverlay>();
    WidgetOverlay& widget = *overlay;
    OsdWindow window(folder, std::move(overlay), {}, Timing{2s, 50ms}, PictureTexts(kBin / "Strings.xml"));
    // The interface is fetched once, before anything is shown. It must report new names after each
    // picture arrives, so the name follows the shown picture and is not fixed when the widget is
    // made.
    QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(&widget);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->role(), QAccessible::Notification);
    EXPECT_EQ(notification->text(QAccessible::Name), QString()) << "nothing shown yet";

    ASSERT_TRUE(send(folder / "Profile_2.png"));
    // Delivery is asynchronous: the test waits up to 2000 ms for the overlay to appear before
    // reading any words.
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.isVisible(); }, 2000));
    EXPECT_EQ(window.words(), "Profile 2");
    EXPECT_EQ(notification->text(QAccessible::Name), "Profile 2");
    EXPECT_FALSE(notification->state().focusable);
    EXPECT_FALSE(notification->state().invisible);

    ASSERT_TRUE(send(folder / "Gamming_mode.png"));
    // The overlay is already visible, so the test waits on the words changing to detect that the
    // second picture has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.words() == "Game mode"; }, 2000));
    EXPECT_EQ(notification->text(QAccessible::Name), "Game mode");
    // Input passes through the overlay and it never takes focus, matching the accessible state
    // checked above.
    EXPECT_TRUE(widget.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(widget.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

}  // namespace
}  // namespace zr::osd
