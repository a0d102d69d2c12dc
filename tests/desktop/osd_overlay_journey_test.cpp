// The on-screen display in a sway session: the keyboard's profile key shows
// the picture in the compositor's overlay layer, low in the middle of the
// screen and outside the window layout, while the window in front keeps the
// focus and takes the keys typed meanwhile.
#include "core/names.hpp"
#include "support/repeated_action.hpp"
#include "support/temp_folder.hpp"
#include "support/wait_until.hpp"
#include "support/wayland_session.hpp"
#include "tools/osd/overlay.hpp"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <optional>

namespace zr {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;

QImage screenOf(const test::WaylandSession& session) {
    const std::string png = session.screenshot();
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
    return image;
}

// Whether `screen` shows the picture blended over `before` with its top-left corner at `corner`.
bool showsAt(const QImage& screen, const QImage& before, const QImage& picture, QPoint corner) {
    int compared = 0;
    for (int y = 0; y < picture.height(); y += 5) {
        for (int x = 0; x < picture.width(); x += 5) {
            const QRgb over = picture.pixel(x, y);
            const int alpha = qAlpha(over);
            if (alpha < 128) continue;
            const QPoint at = corner + QPoint(x, y);
            if (!screen.rect().contains(at)) return false;
            const QRgb under = before.pixel(at), seen = screen.pixel(at);
            const auto blended = [&](int top, int bottom) { return (top * alpha + bottom * (255 - alpha)) / 255; };
            if (std::abs(blended(qRed(over), qRed(under)) - qRed(seen)) > 3 ||
                std::abs(blended(qGreen(over), qGreen(under)) - qGreen(seen)) > 3 ||
                std::abs(blended(qBlue(over), qBlue(under)) - qBlue(seen)) > 3)
                return false;
            ++compared;
        }
    }
    return compared > 100;
}

// Low in the middle: centred across the screen, its centre at the display's height, give or take a rounding.
bool showsLowInTheMiddle(const QImage& screen, const QImage& before, const QImage& picture) {
    const QPoint centre(screen.width() / 2, static_cast<int>(std::lround(screen.height() * osd::kCentreHeight)));
    const QPoint corner = centre - QPoint(picture.width() / 2, picture.height() / 2);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (showsAt(screen, before, picture, corner + QPoint(dx, dy))) return true;
    return false;
}

TEST(OsdOverlayJourney, TheProfileKeyShowsThePictureOverTheLayoutAndTheWindowInFrontKeepsTheKeyboard) {
    if (const auto why = test::WaylandSession::unavailable()) GTEST_SKIP() << *why;
    test::TempEnvironment environment;
    test::WaylandSession session(environment);
    ASSERT_TRUE(session.running()) << session.error();
    const fs::path programs = session.programFolder();
    const auto hid = session.start(programs / "Hid");
    ASSERT_TRUE(waitUntil([&] { return fs::exists(session.runtimeFolder() / "zr440/hid-bus"); }));
    const auto keyboard = session.start(programs / "zr440-vkbd", {}, true);

    const auto typing = session.start(session.reachable(ZR_TYPING_WINDOW), {"typing"});
    const auto window = session.settledWindow("typing");
    ASSERT_TRUE(window);
    const int x = window->rect.x + window->rect.width / 2, y = window->rect.y + window->rect.height / 2;
    ASSERT_TRUE(session.input("move " + std::to_string(x) + ' ' + std::to_string(y) + " click left"));
    ASSERT_TRUE(typing->readLineWithin(10'000));
    const auto windowsBefore = session.windows();

    QImage picture(QString::fromStdString((programs / "OSD/Profile_2.png").string()));
    ASSERT_FALSE(picture.isNull());
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage before = screenOf(session);
    // The profile key pressed again and again keeps the picture while the test looks at it.
    const test::RepeatedAction held([&] { keyboard->write("profile 2\n"); }, std::chrono::milliseconds(300));
    QImage screen;
    EXPECT_TRUE(waitUntil([&] { return showsLowInTheMiddle(screen = screenOf(session), before, picture); }, 20'000))
        << "the picture never showed low in the middle of the screen";
    const fs::path shots = fs::path(ZR_BIN_DIR).parent_path() / "screenshots/desktop";
    fs::create_directories(shots);
    screen.save(QString::fromStdString((shots / "wayland-osd.png").string()));

    // Not a window of the layout: the tree holds the same windows as before, and the focus stayed.
    const auto windowsNow = session.windows();
    ASSERT_EQ(windowsNow.size(), windowsBefore.size());
    for (const auto& w : windowsNow) {
        EXPECT_NE(w.title, names::kTitleOsd);
        EXPECT_NE(w.appId, "OSD_PNG");
    }
    EXPECT_TRUE(session.window("typing")->focused);

    // Keys typed while the picture shows reach the window in front.
    ASSERT_TRUE(session.input("type \"osd\""));
    std::optional<std::string> line;
    while ((line = typing->readLineWithin(10'000)) && *line != "text osd") {
    }
    EXPECT_EQ(line, "text osd");
    EXPECT_TRUE(showsLowInTheMiddle(screenOf(session), before, picture)) << "the picture was shown all along";
}

}  // namespace
}  // namespace zr
