/*
 * Starts a virtual X server under Xvfb and checks that, once DISPLAY points at it,
 * systemKeyboardLayout takes the server's US keymap even when XKB_DEFAULT_LAYOUT names French. The
 * fixture skips the test when Xvfb is not on the path. It saves and replaces DISPLAY, then
 * restores it before stopping the server.
 */
#include "platform/xkb_keyboard_layout.hpp"
#include "tests/support/virtual_x_server.hpp"

#include "support/virtual_x_server.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zr::platform {
namespace {

class XkbXServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp marks the test skipped and its body never runs.
        if (!test::onPath("Xvfb")) GTEST_SKIP() << "Xvfb missing";
        server_.emplace();
        // display() is empty when the server failed to come up, and the test stops here.
        ASSERT_TRUE(server_->display()) << "Xvfb did not start";
        const char* display = std::getenv("DISPLAY");
        if (display) savedDisplay_ = display;
        ::setenv("DISPLAY", server_->display()->c_str(), 1);
    }

    void TearDown() override {
        if (savedDisplay_) {
            ::setenv("DISPLAY", savedDisplay_->c_str(), 1);
        } else {
            ::unsetenv("DISPLAY");
        }
        server_.reset();
    }

private:
    std::optional<test::VirtualXServer> server_;
    std::optional<std::string> savedDisplay_;
};

TEST_F(XkbXServerTest, TheServersKeymapWinsOverTheVariables) {
    // Xvfb starts with the US keymap.
    const char* saved = std::getenv("XKB_DEFAULT_LAYOUT");
    const std::optional<std::string> savedLayout = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XKB_DEFAULT_LAYOUT", "fr", 1);
    const auto layout = systemKeyboardLayout();
    // The variable is restored right after the layout is built, before any assertion can end the
    // test and leave it set to fr.
    if (savedLayout) {
        ::setenv("XKB_DEFAULT_LAYOUT", savedLayout->c_str(), 1);
    } else {
        ::unsetenv("XKB_DEFAULT_LAYOUT");
    }
    // Under French AZERTY, 0x10 prints A; Q here shows that the server's keymap was used instead
    // of the variable.
    EXPECT_EQ(layout->keyCharacter({0x10, false}), u"Q");
    EXPECT_EQ(layout->keyCharacter({0x15, false}), u"Y");
    EXPECT_EQ(layout->keyCharacter({0x27, false}), u";");
}

}  // namespace
}  // namespace zr::platform
