#include "platform/wayland/seat_keymap.hpp"
#include "platform/xkb_keyboard_layout.hpp"

#include "support/fake_seat_compositor.hpp"
#include "support/temp_folder.hpp"
#include "support/virtual_x_server.hpp"
#include "support/wait_until.hpp"

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zr::platform {
namespace {

// Keymap text as a compositor sends it: the layout compiled from the rules
// and written out whole.
std::string keymapTextOf(const char* layout) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{nullptr, nullptr, layout, nullptr, nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    std::string text;
    if (keymap != nullptr) {
        char* written = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        text = written;
        std::free(written);
    }
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return text;
}

constexpr ScanCode kKeyRightOfT{0x15, false};
constexpr ScanCode kKeyRightOfLeftShift{0x2C, false};
constexpr ScanCode kKeyRightOfTab{0x10, false};

TEST(CompositorKeymapText, GermanKeymapNamesTheKeyInTheYPositionZ) {
    const std::string german = keymapTextOf("de");
    ASSERT_FALSE(german.empty());

    // The compositor's file: the text and a NUL, possibly in a larger mapping.
    const int fd = ::memfd_create("keymap", MFD_CLOEXEC);
    ASSERT_EQ(::write(fd, german.c_str(), german.size() + 1), static_cast<ssize_t>(german.size() + 1));
    const std::optional<std::string> read = wayland::readKeymapFile(fd, german.size() + 1);
    EXPECT_FALSE(wayland::readKeymapFile(fd, 0));
    EXPECT_FALSE(wayland::readKeymapFile(fd, german.size() + 1 + 8192));  // more than the file holds
    ::close(fd);
    EXPECT_FALSE(wayland::readKeymapFile(-1, 10));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, german);

    const auto layout = keyboardLayoutFromKeymapText(*read);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->keyCharacter(kKeyRightOfT), u"Z");
    EXPECT_EQ(layout->keyCharacter(kKeyRightOfLeftShift), u"Y");
    EXPECT_EQ(layout->keyCharacter({0x27, false}), u"\u00D6");

    EXPECT_EQ(keyboardLayoutFromKeymapText("xkb_keymap { garbage"), nullptr);
}

// A Wayland session without an X server: the compositor alone knows the keymap.
class CompositorKeymapTest : public ::testing::Test {
protected:
    test::TempFolder runtime_;
    test::ScopedEnvironment runtimeFolder_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    test::ScopedEnvironment wayland_{"WAYLAND_DISPLAY", "zr-test-seat"};
    test::ScopedEnvironment display_{"DISPLAY", std::nullopt};
    test::ScopedEnvironment layout_{"XKB_DEFAULT_LAYOUT", std::nullopt};
};

TEST_F(CompositorKeymapTest, KeyNamesFollowTheCompositorsKeymapAndItsChanges) {
    test::FakeSeatCompositor compositor("zr-test-seat", keymapTextOf("de"), true);
    ASSERT_TRUE(compositor.listening());
    const auto layout = systemKeyboardLayout();
    EXPECT_EQ(layout->keyCharacter(kKeyRightOfT), u"Z");
    EXPECT_EQ(layout->keyCharacter(kKeyRightOfLeftShift), u"Y");

    compositor.sendKeymap(keymapTextOf("fr"));
    EXPECT_TRUE(test::waitUntil([&] { return layout->keyCharacter(kKeyRightOfTab) == u"A"; }, 5000));
    EXPECT_EQ(layout->keyCharacter(kKeyRightOfT), u"Y");
}

TEST_F(CompositorKeymapTest, WithoutAKeyboardOnTheSeatTheVariablesName) {
    test::FakeSeatCompositor compositor("zr-test-seat", keymapTextOf("de"), false);
    ASSERT_TRUE(compositor.listening());
    test::ScopedEnvironment french{"XKB_DEFAULT_LAYOUT", "fr"};
    EXPECT_EQ(systemKeyboardLayout()->keyCharacter(kKeyRightOfTab), u"A");
}

TEST_F(CompositorKeymapTest, WithoutACompositorTheVariablesName) {
    test::ScopedEnvironment french{"XKB_DEFAULT_LAYOUT", "fr"};
    EXPECT_EQ(systemKeyboardLayout()->keyCharacter(kKeyRightOfTab), u"A");
}

// XWayland only copies the compositor's keymap, and asking it could start it.
TEST_F(CompositorKeymapTest, InAWaylandSessionTheCompositorComesBeforeTheXServer) {
    if (!test::onPath("Xvfb")) GTEST_SKIP() << "Xvfb missing";
    test::VirtualXServer server;  // starts with the US keymap
    ASSERT_TRUE(server.display()) << "Xvfb did not start";
    test::ScopedEnvironment display{"DISPLAY", *server.display()};
    test::FakeSeatCompositor compositor("zr-test-seat", keymapTextOf("de"), true);
    ASSERT_TRUE(compositor.listening());
    EXPECT_EQ(systemKeyboardLayout()->keyCharacter(kKeyRightOfT), u"Z");

    test::ScopedEnvironment noWayland{"WAYLAND_DISPLAY", std::nullopt};
    EXPECT_EQ(systemKeyboardLayout()->keyCharacter(kKeyRightOfT), u"Y");
}

}  // namespace
}  // namespace zr::platform
