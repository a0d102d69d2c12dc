// The headless Wayland session that the desktop journeys run in, shown with
// the real programs: the keyboard plugs in and the tray item registers with
// swaybar's watcher, Config maps a window and a click on G1's field opens its
// menu, an X client maps through XWayland, the virtual pointer and keyboard
// reach a window at the places and with the characters they mean, and grim
// takes the screen. The pictures go to build/screenshots/desktop/.
#include "config/skin/button_entry.hpp"
#include "core/names.hpp"
#include "core/xml_document.hpp"
#include "support/temp_folder.hpp"
#include "support/wait_until.hpp"
#include "support/wayland_session.hpp"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <optional>

namespace zr {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;

// Where the macro page sits in the main window.
constexpr int kMacroPageLeft = 37, kMacroPageTop = 106;

QImage pictureOf(const std::string& png) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
    return image;
}

class WaylandSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = test::WaylandSession::unavailable()) GTEST_SKIP() << *why;
        session_.emplace(environment_);
        ASSERT_TRUE(session_->running()) << session_->error();
    }

    // The whole screen as PNG bytes, also kept as `name`.png.
    std::string shoot(const std::string& name) const {
        const std::string png = session_->screenshot();
        const fs::path shots = fs::path(ZR_BIN_DIR).parent_path() / "screenshots/desktop";
        fs::create_directories(shots);
        test::writeBytes(shots / (name + ".png"), png);
        return png;
    }

    test::TempEnvironment environment_;
    std::optional<test::WaylandSession> session_;
};

TEST_F(WaylandSessionTest, TheSuiteRunsInItAndInputReachesItsWindows) {
    const fs::path programs = session_->programFolder();
    const auto hid = session_->start(programs / "Hid");
    ASSERT_TRUE(waitUntil([&] { return fs::exists(session_->runtimeFolder() / "zr440/hid-bus"); }));
    const auto keyboard =
        session_->start(programs / "zr440-vkbd", {"--memory", (environment_.folder() / "memory.bin").string()}, true);
    EXPECT_TRUE(waitUntil([&] { return !session_->trayItems().empty(); })) << "lantern's item never registered";

    const auto config = session_->start(programs / "Config");
    const auto main = session_->settledWindow(std::string(names::kTitleConfig));
    ASSERT_TRUE(main) << "Config mapped no window";
    shoot("wayland-config");

    // Game mode, then G1's drop-down menu: the screen changes once the click
    // is taken (the pointer rests on the field first, so that its hover look
    // is no change). A click that comes while the window still settles goes
    // unanswered, so the steps repeat.
    XmlDocument buttons;
    ASSERT_TRUE(buttons.load(programs / "Buttons.xml"));
    const auto centre = [&](std::string_view section, std::string_view key, QPoint offset) {
        const QRect rect = skin::ParseButtonEntry(QString::fromStdU16String(buttons.lookupText(section, key))).rect();
        return rect.center() + offset + QPoint(main->rect.x, main->rect.y);
    };
    const auto moveTo = [&](QPoint at) {
        return session_->input("move " + std::to_string(at.x()) + ' ' + std::to_string(at.y()));
    };
    const QPoint game = centre("MAIN", "BUTTON_GAME", {});
    const QPoint g1 = centre("MACRO_MANAGE", "BUTTON_G1", {kMacroPageLeft, kMacroPageTop});
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        ASSERT_TRUE(moveTo(game) && session_->input("click left") && moveTo(g1));
        const QImage before = pictureOf(session_->screenshot());
        ASSERT_TRUE(session_->input("click left"));
        opened = waitUntil([&] { return pictureOf(session_->screenshot()) != before; }, 2000);
    }
    EXPECT_TRUE(opened) << "the click on G1's field changed nothing";
    shoot("wayland-menu");

    // X clients find XWayland through DISPLAY; it starts with the first of them.
    const auto xClient = session_->start(session_->reachable(ZR_TEST_WINDOW), {"xclient", "X client"});
    const auto xWindow = session_->settledWindow("xclient");
    ASSERT_TRUE(xWindow);
    EXPECT_EQ(xWindow->shell, "xwayland");

    // The pointer lands where it was sent, in the window's own coordinates;
    // typed text arrives with its shifted characters through the keymap sent.
    const auto typing = session_->start(session_->reachable(ZR_TYPING_WINDOW), {"typing"});
    const auto window = session_->settledWindow("typing");
    ASSERT_TRUE(window);
    const int x = window->rect.x + window->rect.width / 2, y = window->rect.y + window->rect.height / 2;
    ASSERT_TRUE(session_->input("move " + std::to_string(x) + ' ' + std::to_string(y) + " click left"));
    EXPECT_EQ(typing->readLineWithin(10'000),
              "click " + std::to_string(x - window->rect.x) + ' ' + std::to_string(y - window->rect.y));
    ASSERT_TRUE(session_->input("type \"Hello, World! zy@\""));
    std::optional<std::string> line;
    while ((line = typing->readLineWithin(10'000)) && *line != "text Hello, World! zy@") {
    }
    EXPECT_EQ(line, "text Hello, World! zy@");

    EXPECT_EQ(pictureOf(shoot("wayland-session")).size(), QSize(session_->options().width, session_->options().height));
}

}  // namespace
}  // namespace zr
