// The headless Wayland session that the desktop journeys run in, shown with
// the real programs: the keyboard plugs in and the tray item registers with
// swaybar's watcher, Config maps a window, the virtual pointer and keyboard
// reach a window at the places and with the characters they mean, and grim
// takes the screen. The picture goes to build/screenshots/desktop/.
#include "core/names.hpp"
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

class WaylandSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = test::WaylandSession::unavailable()) GTEST_SKIP() << *why;
        session_.emplace(environment_);
        ASSERT_TRUE(session_->running()) << session_->error();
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
    std::optional<test::SessionWindow> main;
    EXPECT_TRUE(waitUntil([&] { return (main = session_->window(std::string(names::kTitleConfig))).has_value(); }))
        << "Config mapped no window";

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

    const std::string shot = session_->screenshot();
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(shot.data()), static_cast<int>(shot.size()), "PNG"));
    EXPECT_EQ(image.size(), QSize(session_->options().width, session_->options().height));
    const fs::path shots = fs::path(ZR_BIN_DIR).parent_path() / "screenshots/desktop";
    fs::create_directories(shots);
    test::writeBytes(shots / "wayland-session.png", shot);
}

}  // namespace
}  // namespace zr
