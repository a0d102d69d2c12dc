// Config's windows in the headless Wayland session, started as the desktop
// starts it: the main window floats at its picture's size with its cut corners
// showing the desktop behind them, G1's drop-down menu opens under its field
// and a submenu beside its row, each where the picture of the menu shows on
// the screen. The pictures go to build/screenshots/desktop/.
#include "config/skin/button_entry.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "core/xml_document.hpp"
#include "platform/folders.hpp"
#include "support/main_window_places.hpp"
#include "support/temp_folder.hpp"
#include "support/wait_until.hpp"
#include "support/wayland_session.hpp"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace zr {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;

// The function menu's rows: 25 pixels below a 2-pixel edge; the second one opens a submenu.
constexpr int kRowHeight = 25, kMenuEdge = 2, kSubmenuRow = 1;

QImage pictureOf(const std::string& png) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
    return image;
}

bool alike(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6 && std::abs(qBlue(a) - qBlue(b)) <= 6;
}

// Whether `picture` shows on `screen` with its top-left corner at `at`, judged
// along a line of its `row`: right of the captions, left of a submenu's arrow.
bool showsAt(const QImage& screen, const QImage& picture, QPoint at, int row) {
    const int y = kMenuEdge + row * kRowHeight + kRowHeight / 2;
    int alikePixels = 0, pixels = 0;
    for (int x = picture.width() / 2 + 20; x < picture.width() - 30; x += 2, ++pixels)
        alikePixels += alike(screen.pixel(at + QPoint(x, y)), picture.pixel(x, y)) ? 1 : 0;
    return pixels > 0 && alikePixels == pixels;
}

class ConfigWindowsOnWayland : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = test::WaylandSession::unavailable()) GTEST_SKIP() << *why;
        ASSERT_TRUE(writeDevicePlug(platform::settingsFile(), 1));
        session_.emplace(environment_);
        ASSERT_TRUE(session_->running()) << session_->error();
        ASSERT_TRUE(buttons_.load(session_->programFolder() / "Buttons.xml"));
    }

    QImage shoot(const std::string& name) const {
        const std::string png = session_->screenshot();
        const fs::path shots = fs::path(ZR_BIN_DIR).parent_path() / "screenshots/desktop";
        fs::create_directories(shots);
        test::writeBytes(shots / (name + ".png"), png);
        return pictureOf(png);
    }
    QRect entry(std::string_view section, std::string_view key) {
        return skin::ParseButtonEntry(QString::fromStdU16String(buttons_.lookupText(section, key))).rect();
    }
    QImage menuPicture(const char* name) const {
        return QImage(QString::fromStdString((session_->programFolder() / "skins/Menu" / name).string()));
    }
    bool moveTo(QPoint at) { return session_->input("move " + std::to_string(at.x()) + ' ' + std::to_string(at.y())); }

    test::TempEnvironment environment_;
    std::optional<test::WaylandSession> session_;
    XmlDocument buttons_;
};

TEST_F(ConfigWindowsOnWayland, FloatsAtItsSizeAndOpensMenusUnderTheirFields) {
    const auto config = session_->start(session_->programFolder() / "Config");
    const auto main = session_->settledWindow(std::string(names::kTitleConfig));
    ASSERT_TRUE(main) << "Config mapped no window";
    EXPECT_EQ(main->shell, "xdg_shell");
    EXPECT_TRUE(main->floating);
    const QImage background(QString::fromStdString((session_->programFolder() / "skins/Main_Normal.jpg").string()));
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(QSize(main->rect.width, main->rect.height), background.size());
    const QPoint origin(main->rect.x, main->rect.y);

    // The cut top-left corner shows the desktop, as the screen beside the window does.
    const QImage start = shoot("wayland-config-floats");
    EXPECT_EQ(start.pixel(origin + QPoint(1, 1)), start.pixel(origin + QPoint(-4, 1)));

    // Game mode, then G1's field; repeated while the new window still settles.
    const QRect g1 = entry("MACRO_MANAGE", "BUTTON_G1").translated(test::kMacroPagePlace.x, test::kMacroPagePlace.y);
    const QPoint menuAt = origin + QPoint(g1.left() - 2, g1.bottom() + 1 - 4);
    const QImage list = menuPicture("DownList_1_Normal.jpg");
    ASSERT_FALSE(list.isNull());
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        ASSERT_TRUE(moveTo(origin + entry("MAIN", "BUTTON_GAME").center()) && session_->input("click left") &&
                    moveTo(origin + g1.center()) && session_->input("click left"));
        opened = waitUntil([&] { return showsAt(pictureOf(session_->screenshot()), list, menuAt, 0); }, 2000);
    }
    shoot("wayland-menu-under-its-field");
    ASSERT_TRUE(opened) << "G1's menu is not under its field";

    // Resting on the second row opens its submenu beside the row.
    const QPoint row = menuAt + QPoint(list.width() / 2, kMenuEdge + kSubmenuRow * kRowHeight + kRowHeight / 2);
    const QImage sublist = menuPicture("DownList_2_Normal.jpg");
    ASSERT_FALSE(sublist.isNull());
    const QPoint submenuAt = menuAt + QPoint(list.width(), kSubmenuRow * kRowHeight);
    int nudge = 0;
    EXPECT_TRUE(waitUntil([&] {
        moveTo(row + QPoint(nudge++ % 2, 0));
        return showsAt(pictureOf(session_->screenshot()), sublist, submenuAt, 0);
    })) << "the submenu is not beside its row";
    shoot("wayland-submenu-beside-its-row");

    // The keys work the same menus, and the field the click focused keeps
    // them: Escape closes, F4 opens, Down Down Right opens the submenu, Enter
    // chooses its first row and closes both, and F4 opens the menu again.
    const auto shown = [&](const QImage& picture, QPoint at) {
        return waitUntil([&] { return showsAt(pictureOf(session_->screenshot()), picture, at, 0); }, 5000);
    };
    const auto gone = [&](const QImage& picture, QPoint at) {
        return waitUntil([&] { return !showsAt(pictureOf(session_->screenshot()), picture, at, 0); }, 5000);
    };
    ASSERT_TRUE(moveTo(origin + QPoint(main->rect.width / 2, 4)));
    ASSERT_TRUE(session_->input("key Escape"));
    EXPECT_TRUE(gone(list, menuAt)) << "Escape did not close the menu";
    ASSERT_TRUE(session_->input("key F4"));
    EXPECT_TRUE(shown(list, menuAt)) << "F4 did not open G1's menu";
    ASSERT_TRUE(session_->input("key Down key Down key Right"));
    EXPECT_TRUE(shown(sublist, submenuAt)) << "Right did not open the submenu";
    shoot("wayland-submenu-by-keys");
    ASSERT_TRUE(session_->input("key Return"));
    EXPECT_TRUE(gone(sublist, submenuAt) && gone(list, menuAt)) << "Enter did not choose";
    ASSERT_TRUE(session_->input("key F4"));
    EXPECT_TRUE(shown(list, menuAt)) << "the keys no longer reach G1's field once a menu closed";
    ASSERT_TRUE(session_->input("key Escape"));
}

}  // namespace
}  // namespace zr
