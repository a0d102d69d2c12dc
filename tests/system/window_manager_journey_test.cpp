// Config under a window manager (Xvfb and openbox): the skinned windows come
// without decorations at their pictures' size and cannot be resized, the
// boxes stand above the main window, transient for it and centred on it, a
// drop-down menu opens under its field, dragging the background moves the
// window and the minimise button iconifies it. Screenshots go to
// build/screenshots/window-manager/.
#include "config/skin/button_entry.hpp"
#include "config/skin/key_layout.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "core/xml_document.hpp"
#include "platform/folders.hpp"
#include "tests/support/main_window_places.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"
#include "tests/support/wait_until.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace zr {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;

const fs::path kBin(ZR_BIN_DIR);
constexpr int kKeyA = 59;
// A point of the main window's background that is neither a button nor a page.
constexpr int kBackgroundX = 200, kBackgroundY = 20;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

std::vector<std::string> lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) all.push_back(line);
    return all;
}

// The window ids of a property's value ("... window id # 0x400005, 0x600003"), in decimal.
std::vector<std::string> windowIds(const std::string& property) {
    std::vector<std::string> ids;
    const auto hash = property.find('#');
    if (hash == std::string::npos) return ids;
    std::istringstream in(property.substr(hash + 1));
    for (std::string id; std::getline(in, id, ',');) ids.push_back(std::to_string(std::stoul(id, nullptr, 16)));
    return ids;
}

class Desktop {
public:
    explicit Desktop(std::string xdotool) : xdotool_(std::move(xdotool)) {}

    std::vector<std::string> visible(const std::string& how, const std::string& what) const {
        return lines(test::run(xdotool_, {"search", "--onlyvisible", how, what}).out);
    }
    std::string named(std::string_view title) const {
        const auto windows = visible("--name", "^" + std::string(title) + "$");
        return windows.empty() ? std::string() : windows.front();
    }
    // The shown windows of Config other than `main`.
    std::vector<std::string> others(const std::string& main) const {
        auto windows = visible("--classname", "Config");
        std::erase(windows, main);
        return windows;
    }
    Rect geometry(const std::string& window) const {
        Rect rect;
        for (const std::string& line : lines(test::run(xdotool_, {"getwindowgeometry", "--shell", window}).out)) {
            const auto equals = line.find('=');
            if (equals == std::string::npos) continue;
            const std::string key = line.substr(0, equals);
            const int value = std::atoi(line.c_str() + equals + 1);
            if (key == "X") rect.x = value;
            if (key == "Y") rect.y = value;
            if (key == "WIDTH") rect.width = value;
            if (key == "HEIGHT") rect.height = value;
        }
        return rect;
    }
    std::string property(const std::string& window, const std::string& name) const {
        return test::run("/usr/bin/env", {"xprop", "-id", window, name}).out;
    }
    // The managed windows from bottom to top.
    std::vector<std::string> stacking() const {
        return windowIds(test::run("/usr/bin/env", {"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}).out);
    }
    void click(const std::string& window, int x, int y) const {
        test::run(xdotool_, {"mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y), "click",
                             "1"});
    }
    void run(const std::vector<std::string>& args) const { test::run(xdotool_, args); }

private:
    std::string xdotool_;
};

Rect entryRect(XmlDocument& buttons, std::string_view section, std::string_view key) {
    const QRect rect = skin::ParseButtonEntry(QString::fromStdU16String(buttons.lookupText(section, key))).rect();
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The size of a window's picture, read from the header of its shape's BMP file.
std::pair<int, int> pictureSize(XmlDocument& skins, std::string_view section) {
    const std::string name = QString::fromStdU16String(skins.lookupText(section, "MAIN_MASK")).toStdString();
    const std::string bytes = test::readBytes(kBin / "skins" / name);
    std::int32_t size[2] = {};
    if (bytes.size() >= 26) std::memcpy(size, bytes.data() + 18, sizeof size);
    return {size[0], std::abs(size[1])};
}

class WindowManagerJourney : public ::testing::Test {
protected:
    void SetUp() override {
        const auto xdotool = test::findOnPath("xdotool");
        if (!test::onPath("Xvfb") || !test::onPath("openbox") || !test::onPath("xprop") || !xdotool)
            GTEST_SKIP() << "Xvfb, openbox, xprop or xdotool missing";
        desktop_ = std::make_unique<Desktop>(*xdotool);
        server_ = std::make_unique<test::VirtualXServer>();
        ASSERT_TRUE(server_->display());
        display_.emplace("DISPLAY", *server_->display());
        fs::remove_all(shots_);
        fs::create_directories(shots_);
        ASSERT_TRUE(buttons_.load(kBin / "Buttons.xml"));
        ASSERT_TRUE(skins_.load(kBin / "Skins.xml"));
        ASSERT_TRUE(writeDevicePlug(platform::settingsFile(), 1));
    }

    void shoot(const std::string& name) const { test::run(kBin / "screen-grab", {(shots_ / (name + ".png")).string()}); }

    // What a skinned window of Config must be under the window manager: undecorated and of one size only.
    void expectUndecoratedAtFixedSize(const std::string& window, const std::string& what) const {
        EXPECT_NE(desktop_->property(window, "_NET_FRAME_EXTENTS").find("= 0, 0, 0, 0"), std::string::npos)
            << what << ": " << desktop_->property(window, "_NET_FRAME_EXTENTS");
        const Rect rect = desktop_->geometry(window);
        const std::string hints = desktop_->property(window, "WM_NORMAL_HINTS");
        const std::string size = std::to_string(rect.width) + " by " + std::to_string(rect.height);
        EXPECT_NE(hints.find("minimum size: " + size), std::string::npos) << what << ": " << hints;
        EXPECT_NE(hints.find("maximum size: " + size), std::string::npos) << what << ": " << hints;
    }

    // A box of the main window: undecorated, transient for it, above it and centred on it.
    void expectBoxOverMain(const std::string& box, const std::string& main, const std::string& what) const {
        expectUndecoratedAtFixedSize(box, what);
        EXPECT_EQ(windowIds(desktop_->property(box, "WM_TRANSIENT_FOR")), std::vector<std::string>{main}) << what;
        const auto order = desktop_->stacking();
        const auto boxAt = std::find(order.begin(), order.end(), box);
        const auto mainAt = std::find(order.begin(), order.end(), main);
        EXPECT_TRUE(boxAt != order.end() && mainAt != order.end() && boxAt > mainAt) << what << " is not above";
        const Rect outer = desktop_->geometry(main);
        const Rect inner = desktop_->geometry(box);
        EXPECT_NEAR(inner.centreX(), outer.centreX(), 1) << what;
        EXPECT_NEAR(inner.centreY(), outer.centreY(), 1) << what;
    }

    test::TempEnvironment environment_;
    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<test::VirtualXServer> server_;
    std::optional<test::ScopedEnvironment> display_;
    test::ScopedEnvironment platform_{"QT_QPA_PLATFORM", std::nullopt};
    test::ScopedEnvironment wayland_{"WAYLAND_DISPLAY", std::nullopt};
    test::ScopedEnvironment session_{"XDG_SESSION_TYPE", std::string("x11")};
    test::ScopedEnvironment hookSource_{"ZR440_PAWL_SOURCE", std::nullopt};
    XmlDocument buttons_;
    XmlDocument skins_;
    fs::path shots_ = kBin.parent_path() / "screenshots/window-manager";
};

TEST_F(WindowManagerJourney, SkinnedWindowsMenusAndBoxesUnderOpenbox) {
    test::Process windowManager("/usr/bin/env", {"openbox", "--sm-disable"});
    ASSERT_TRUE(waitUntil([&] { return test::run("/usr/bin/env", {"xdotool", "get_desktop"}).code == 0; }));
    test::Process config(kBin / "Config", {});
    std::string main;
    ASSERT_TRUE(waitUntil([&] { return !(main = desktop_->named(names::kTitleConfig)).empty(); }));
    // The window manager has framed it once it names the frame's extents.
    ASSERT_TRUE(waitUntil([&] { return desktop_->property(main, "_NET_FRAME_EXTENTS").find('=') != std::string::npos; }));
    const Rect mainRect = desktop_->geometry(main);
    EXPECT_EQ(mainRect.width, pictureSize(skins_, "MAIN").first);
    EXPECT_EQ(mainRect.height, pictureSize(skins_, "MAIN").second);
    expectUndecoratedAtFixedSize(main, "main window");
    shoot("01-main-window");

    // G3's menu in game mode: under its field, its left edge two pixels left of the field's.
    const Rect g3 = entryRect(buttons_, "MACRO_MANAGE", "BUTTON_G3");
    std::string menu;
    for (int attempt = 0; attempt < 5 && menu.empty(); ++attempt) {
        const Rect game = entryRect(buttons_, "MAIN", "BUTTON_GAME");
        desktop_->click(main, game.centreX(), game.centreY());
        desktop_->click(main, test::kMacroPagePlace.x + g3.centreX(), test::kMacroPagePlace.y + g3.centreY());
        waitUntil([&] {
            const auto shown = desktop_->others(main);
            if (!shown.empty()) menu = shown.front();
            return !menu.empty();
        }, 2000);
    }
    ASSERT_FALSE(menu.empty()) << "G3's menu did not open";
    shoot("02-menu-under-its-field");
    const Rect menuRect = desktop_->geometry(menu);
    EXPECT_EQ(menuRect.x, mainRect.x + test::kMacroPagePlace.x + g3.x - 2);
    EXPECT_EQ(menuRect.y, mainRect.y + test::kMacroPagePlace.y + g3.y + g3.height - 4);
    // A quick click on the background closes it, and leaves no move of the
    // window manager behind that would take the clicks below.
    desktop_->click(main, kBackgroundX, kBackgroundY);
    ASSERT_TRUE(waitUntil([&] { return desktop_->others(main).empty(); })) << "the menu stayed open";

    // The switch-key dialog of the key page.
    const skin::KeyEntries keys = skin::ReadKeyEntries(kBin / "Keyboard.ini");
    const QRect keyA = keys[kKeyA].rect();
    std::string switchKey;
    for (int attempt = 0; attempt < 5 && switchKey.empty(); ++attempt) {
        const Rect assign = entryRect(buttons_, "MAIN", "BUTTON_ASSIGN");
        desktop_->click(main, assign.centreX(), assign.centreY());
        desktop_->click(main, test::kKeyboardOnKeyPagePlace.x + keyA.center().x(),
                        test::kKeyboardOnKeyPagePlace.y + keyA.center().y());
        waitUntil([&] { return !(switchKey = desktop_->named(names::kTitleSwitch)).empty(); }, 2000);
    }
    ASSERT_FALSE(switchKey.empty()) << "the switch-key dialog did not open";
    ASSERT_TRUE(waitUntil([&] { return desktop_->stacking().size() >= 2; }));
    shoot("03-switch-key-dialog");
    expectBoxOverMain(switchKey, main, "switch-key dialog");
    const Rect cancel = entryRect(buttons_, "SWITCH_KEY_DLG", "BUTTON_CANCEL");
    desktop_->click(switchKey, cancel.centreX(), cancel.centreY());
    ASSERT_TRUE(waitUntil([&] { return desktop_->named(names::kTitleSwitch).empty(); }));

    // The box that asks before the keyboard's configuration is read.
    const Rect load = entryRect(buttons_, "MAIN", "BUTTON_LOAD");
    desktop_->click(main, load.centreX(), load.centreY());
    std::string box;
    ASSERT_TRUE(waitUntil([&] {
        const auto shown = desktop_->others(main);
        if (!shown.empty()) box = shown.front();
        return !box.empty();
    }));
    ASSERT_TRUE(waitUntil([&] { return desktop_->property(box, "_NET_FRAME_EXTENTS").find('=') != std::string::npos; }));
    shoot("04-box");
    expectBoxOverMain(box, main, "box");
    const Rect no = entryRect(buttons_, "LOAD_READ_DLG", "BUTTON_CANCEL");
    desktop_->click(box, no.centreX(), no.centreY());
    ASSERT_TRUE(waitUntil([&] { return desktop_->others(main).empty(); }));

    // Dragging by the background moves the window with the pointer once it
    // has moved a little (the first step), then by as much as the pointer.
    desktop_->run({"mousemove", "--sync", "--window", main, std::to_string(kBackgroundX), std::to_string(kBackgroundY),
                   "mousedown", "1", "sleep", "0.3", "mousemove_relative", "--sync", "8", "8", "sleep", "0.3",
                   "mousemove_relative", "--sync", "40", "30", "sleep", "0.3", "mousemove_relative", "--sync", "40",
                   "30", "sleep", "0.3", "mouseup", "1"});
    EXPECT_TRUE(waitUntil([&] {
        const Rect moved = desktop_->geometry(main);
        return moved.x >= mainRect.x + 80 && moved.x <= mainRect.x + 88 && moved.y >= mainRect.y + 60 &&
               moved.y <= mainRect.y + 68;
    }, 3000)) << "at " << desktop_->geometry(main).x << "," << desktop_->geometry(main).y;
    shoot("05-dragged");

    // The minimise button iconifies it.
    const Rect minimise = entryRect(buttons_, "MAIN", "BUTTON_MIN");
    desktop_->click(main, minimise.centreX(), minimise.centreY());
    EXPECT_TRUE(waitUntil([&] { return desktop_->property(main, "WM_STATE").find("Iconic") != std::string::npos; }));
}

}  // namespace
}  // namespace zr
