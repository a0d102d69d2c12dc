/*
 * Tests the OSD viewer. readPicture decides whether a path names a file inside the OSD folder and
 * reads it. OsdWindow takes paths sent to its window title, shows the picture in a WidgetOverlay
 * and hides it when the Timing's showing time ends. OsdFolder builds a temporary folder holding a
 * real picture, a file that is not a picture and a link leading outside. OsdWindowTest keeps a
 * reference to the overlay it hands to the window, so tests can inspect the widget the window
 * owns.
 */
#include "tools/osd/osd_window.hpp"
#include "tools/osd/picture_place.hpp"
#include "tools/osd/widget_overlay.hpp"

#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <thread>

namespace zr::osd {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An OSD folder with one real picture and one file that only looks like one.
class OsdFolder : public ::testing::Test {
protected:
    test::TempFolder root;
    fs::path folder = root / "OSD";
    fs::path picture = folder / "Profile_2.png";

    void SetUp() override {
        fs::create_directory(folder);
        fs::copy_file(fs::path(ZR_BIN_DIR) / "OSD/Profile_2.png", picture);
        test::writeBytes(folder / "Broken.png", "not a picture");
        // Outside.png has the picture's exact bytes, so only where Link.png leads, not what it
        // contains, can tell it apart from a picture of the folder.
        test::writeBytes(root / "Outside.png", test::readBytes(picture));
        fs::create_symlink(root / "Outside.png", folder / "Link.png");
    }
};

TEST_F(OsdFolder, OnlyFilesInsideTheFolderArePictures) {
    const struct {
        std::string path;
        PicturePlace place;
    } cases[] = {
        {picture.string(), PicturePlace::Inside},
        {(folder / "Broken.png").string(), PicturePlace::Inside},
        {(folder / "None.png").string(), PicturePlace::Missing},
        {folder.string() + "/", PicturePlace::Missing},
        {(folder / "../Outside.png").string(), PicturePlace::Outside},
        {(folder / "Link.png").string(), PicturePlace::Outside},
        {(root / "OSDX/Profile_2.png").string(), PicturePlace::Outside},
        {"OSD/Profile_2.png", PicturePlace::Outside},
        {"/etc/passwd", PicturePlace::Outside},
    };
    // Broken.png counts as Inside because place depends on where a file is, not on its content.
    // "../Outside.png" and Link.png name the folder but resolve outside it. OSDX begins with the
    // folder's text yet is another folder.
    for (const auto& c : cases) EXPECT_EQ(readPicture(c.path, folder).place, c.place) << c.path;
    EXPECT_EQ(readPicture(picture.string(), folder).bytes, test::readBytes(picture));
}

// A link in the folder that is swapped between a picture of the folder and a
// file elsewhere while requests arrive: whatever is read and taken for a
// picture of the folder is one.
TEST_F(OsdFolder, ALinkSwappedWhileReadingNeverLeadsOutside) {
    // Its bytes differ from the picture's, so a read that followed the link out shows up as a
    // leak.
    test::writeBytes(root / "Secret.png", "a file elsewhere");
    const fs::path swapped = folder / "Swapped.png";
    fs::create_symlink(picture, swapped);
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        const fs::path next = folder / "next";
        // Each swap makes a fresh link and renames it over Swapped.png, so that name always exists
        // and points at one target or the other. Errors are ignored because the loop simply tries
        // again.
        for (bool outside = true; !stop; outside = !outside) {
            std::error_code ignored;
            fs::remove(next, ignored);
            fs::create_symlink(outside ? root / "Secret.png" : picture, next, ignored);
            fs::rename(next, swapped, ignored);
        }
    });
    const std::string inside = test::readBytes(picture);
    int shown = 0, refused = 0, leaked = 0;
    for (int i = 0; i < 20000; ++i) {
        const PictureFile file = readPicture(swapped.string(), folder);
        if (file.place != PicturePlace::Inside) {
            ++refused;
            continue;
        }
        ++shown;
        // A result marked Inside must carry the picture's bytes. Refusal is acceptable whichever
        // target the read met.
        leaked += file.bytes == inside ? 0 : 1;
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(leaked, 0) << "of " << shown << " shown";
    // Both targets were met, so the swaps really raced the reads.
    EXPECT_GT(shown, 0);
    EXPECT_GT(refused, 0);
}

class OsdWindowTest : public OsdFolder {
protected:
    test::TempEnvironment environment;

    std::unique_ptr<WidgetOverlay> overlay = std::make_unique<WidgetOverlay>();
    // overlay is declared first, so this binds to the created object. The reference stays valid
    // after the pointer is moved into the window, which then owns the widget.
    WidgetOverlay& widget = *overlay;

    static bool send(const fs::path& path) {
        return platform::sendCopyData(names::kTitleOsd, 0, platform::osdPathBlock(path.string()));
    }
};

TEST_F(OsdWindowTest, ShowsThePictureFramelessOnTopAndClickThroughLowOnTheScreenThenFades) {
    OsdWindow window(folder, std::move(overlay), {}, Timing{150ms, 60ms});
    // The title must be held before send can reach the window.
    ASSERT_TRUE(window.titleHeld());
    ASSERT_TRUE(send(picture));
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.isVisible(); }, 2000));
    EXPECT_TRUE(window.showing());

    const Qt::WindowFlags flags = widget.windowFlags();
    for (const auto flag : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowTransparentForInput,
                            Qt::WindowDoesNotAcceptFocus, Qt::X11BypassWindowManagerHint})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    EXPECT_TRUE(widget.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(widget.shaped()) << "only an X display without a compositor shows alpha black";
    EXPECT_EQ(widget.size(), window.picture().size());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The widget must be centred horizontally within one pixel, below the middle of the screen and
    // not past its bottom.
    EXPECT_LE(std::abs(widget.geometry().center().x() - screen.center().x()), 1);
    EXPECT_GT(widget.geometry().center().y(), screen.center().y());
    EXPECT_LE(widget.geometry().bottom(), screen.bottom());

    EXPECT_TRUE(QTest::qWaitFor([&] { return widget.isHidden(); }, 2000));
    EXPECT_FALSE(window.showing());
}

TEST_F(OsdWindowTest, ANewPictureReplacesTheShownOneAndStartsTheTimeAgain) {
    fs::copy_file(fs::path(ZR_BIN_DIR) / "OSD/Led_50%.png", folder / "Led_50%.png");
    OsdWindow window(folder, std::move(overlay), {}, Timing{300ms, 50ms});
    ASSERT_TRUE(send(picture));
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.isVisible(); }, 2000));
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    const QImage first = window.picture();
    QTest::qWait(200);
    ASSERT_TRUE(send(folder / "Led_50%.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.picture() != first; }, 2000));
    // If the second picture restarted the 300 ms showing time, the widget cannot hide until at
    // least 200 + 300 ms after the first picture appeared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.isHidden(); }, 2000));
    // The second picture's whole time, counted from its arrival, not the first's.
    EXPECT_GE(sinceFirst.elapsed(), 200 + 300);
}

TEST_F(OsdWindowTest, RequestsItCannotShowAreIgnoredWithOneLineEach) {
    OsdWindow window(folder, std::move(overlay), {}, Timing{150ms, 50ms});
    // Six bad requests follow: a path outside, a missing file, a non-picture, a link leading out,
    // a full block of 'x' with no zero byte, and 600 zero bytes.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(send(root / "Outside.png"));
    ASSERT_TRUE(send(folder / "None.png"));
    ASSERT_TRUE(send(folder / "Broken.png"));
    ASSERT_TRUE(send(folder / "Link.png"));
    ASSERT_TRUE(platform::sendCopyData(names::kTitleOsd, 0, std::vector<std::uint8_t>(msg::kOsdBlockBytes, 'x')));
    ASSERT_TRUE(platform::sendCopyData(names::kTitleOsd, 0, std::vector<std::uint8_t>(600, 0)));
    std::string errors;
    const bool all = QTest::qWaitFor([&] {
        // GetCapturedStderr ends the capture, so the capture is started again on each poll and the
        // text gathered until six lines have arrived.
        errors += testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        return std::count(errors.begin(), errors.end(), '\n') >= 6;
    }, 2000);
    QTest::qWait(50);  // nothing more follows
    errors += testing::internal::GetCapturedStderr();
    EXPECT_TRUE(all);
    // Exactly six lines: one for each refused request, and the pause above shows none was written
    // twice.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 6) << errors;
    EXPECT_NE(errors.find("not a picture of"), std::string::npos) << errors;
    EXPECT_NE(errors.find("without its terminating zero"), std::string::npos) << errors;
    EXPECT_TRUE(widget.isHidden());
    EXPECT_FALSE(window.showing());
    // No request was accepted, so the window never held a picture.
    EXPECT_TRUE(window.picture().isNull());
}

}  // namespace
}  // namespace zr::osd
