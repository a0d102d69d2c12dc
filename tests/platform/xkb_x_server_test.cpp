#include "platform/xkb_keyboard_layout.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zr::platform {
namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// A private X server for one test, on a display number it picks itself.
class VirtualXServer {
public:
    VirtualXServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }

    ~VirtualXServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    const std::optional<std::string>& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::optional<std::string> display_;
};

class XkbXServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb missing";
        server_.emplace();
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
    std::optional<VirtualXServer> server_;
    std::optional<std::string> savedDisplay_;
};

TEST_F(XkbXServerTest, TheServersKeymapWinsOverTheVariables) {
    // Xvfb starts with the US keymap.
    const char* saved = std::getenv("XKB_DEFAULT_LAYOUT");
    const std::optional<std::string> savedLayout = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XKB_DEFAULT_LAYOUT", "fr", 1);
    const auto layout = systemKeyboardLayout();
    if (savedLayout) {
        ::setenv("XKB_DEFAULT_LAYOUT", savedLayout->c_str(), 1);
    } else {
        ::unsetenv("XKB_DEFAULT_LAYOUT");
    }
    EXPECT_EQ(layout->keyCharacter({0x10, false}), u"Q");
    EXPECT_EQ(layout->keyCharacter({0x15, false}), u"Y");
    EXPECT_EQ(layout->keyCharacter({0x27, false}), u";");
}

}  // namespace
}  // namespace zr::platform
