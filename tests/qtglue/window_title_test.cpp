/*
 * Tests WindowTitle, which claims a title for a window so that other code and other processes can
 * reach the window by that name. Holding the title sets the window's title and makes titlePresent
 * true. A second claim fails with AlreadyBound, and destroying the holder frees the name. Messages
 * sent by title, through tryPost from a thread or through the zr440ctl program, reach the window
 * in order. A copy-data restore request unminimises the window without showing up among its
 * received messages.
 */
#include "platform/qt/window_title.hpp"

#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "platform/qt/message_event.hpp"
#include "support/recording_window.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <thread>
#include <vector>

namespace zr::platform {
namespace {

constexpr std::string_view kTitle = names::kTitleProgress;

using test::RecordingWindow;

class WindowTitleTest : public ::testing::Test {
protected:
    test::TempEnvironment environment;
};

TEST_F(WindowTitleTest, HoldsTheTitleAndNamesTheWindowForItsLifetime) {
    {
        RecordingWindow window;
        const WindowTitle title(window, kTitle);
        ASSERT_TRUE(title.held());
        EXPECT_EQ(window.windowTitle().toStdString(), kTitle);
        EXPECT_TRUE(titlePresent(kTitle));

        RecordingWindow other;
        // The second window asks for the same title while the first still holds it.
        const WindowTitle second(other, kTitle);
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.error(), BindError::AlreadyBound);
    }
    // Both holders went out of scope at the closing brace, so the title is free again.
    EXPECT_FALSE(titlePresent(kTitle));
}

TEST_F(WindowTitleTest, PostedMessagesArriveAsEventsInOrder) {
    RecordingWindow window;
    const WindowTitle title(window, kTitle);
    ASSERT_TRUE(title.held());
    // More than the socket queue holds at once, so the window drains it while
    // the sender is still posting. Posting never waits; this sender tries a
    // message again while the queue is full.
    constexpr int kCount = 200;
    // Counts only messages that came back delivered; queueFull is retried, and any other result is
    // counted as not posted.
    std::atomic<int> posted = 0;
    std::thread sender([&] {
        for (int i = 0; i < kCount; ++i) {
            PostResult result;
            // wParam is i % 5 and lParam is i, so the checks below can place each message in the
            // sequence.
            while ((result = tryPost(kTitle, Message{msg::kProgress, i % 5, i, 0, {}})) == PostResult::queueFull)
                std::this_thread::yield();
            posted += result == PostResult::delivered ? 1 : 0;
        }
    });
    // qWaitFor runs the event loop, which lets the window drain its queue while the sender thread
    // is still posting; it gives up after 5 seconds.
    const bool all = QTest::qWaitFor([&] { return window.received.size() >= kCount; }, 5000);
    // Joined before the checks, so posted holds its final count.
    sender.join();
    EXPECT_EQ(posted, kCount);
    ASSERT_TRUE(all);
    ASSERT_EQ(window.received.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        const Message& m = window.received[static_cast<std::size_t>(i)];
        EXPECT_EQ(m.message, msg::kProgress);
        EXPECT_EQ(m.wParam, i % 5);
        EXPECT_EQ(m.lParam, i);
    }
}

TEST_F(WindowTitleTest, MessagesFromAnotherProgramArriveInOrder) {
    RecordingWindow window;
    const WindowTitle title(window, kTitle);
    ASSERT_TRUE(title.held());

    // Each line is one zr440ctl process posting one message, one after another.
    const QString ctl = QStringLiteral(ZR_BIN_DIR "/zr440ctl");
    QString script;
    // The scripted lines run one after another, and the script exits with 1 as soon as a post
    // fails. wParam cycles from 0 to 4 and lParam runs from -1 to 89, so a negative value crosses
    // the command line.
    for (int i = 0; i < 10; ++i)
        script += QStringLiteral("\"%1\" post '%2' 2945 %3 %4 || exit 1\n")
                      .arg(ctl, QString::fromUtf8(kTitle.data(), kTitle.size()))
                      .arg(i % 5)
                      .arg(i * 10 - 1);
    // This last post has no parameters; the wait below expects it to arrive as msg::kClose.
    script += QStringLiteral("\"%1\" post '%2' 16\n").arg(ctl, QString::fromUtf8(kTitle.data(), kTitle.size()));
    QProcess poster;
    poster.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});

    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.received.empty() && window.received.back().message == msg::kClose; },
                                10000));
    // The poster may still be exiting after its last message arrives, so its exit code is read
    // only once it has stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return poster.state() == QProcess::NotRunning; }, 5000));
    EXPECT_EQ(poster.exitCode(), 0) << poster.readAllStandardError().toStdString();
    ASSERT_EQ(window.received.size(), 11u);
    for (int i = 0; i < 10; ++i) {
        const Message& m = window.received[static_cast<std::size_t>(i)];
        EXPECT_EQ(m.message, msg::kProgress);
        EXPECT_EQ(m.wParam, i % 5);
        EXPECT_EQ(m.lParam, i * 10 - 1);
    }
}

// Whatever the block holds, the request still brings the window back; only
// a printable token goes on to the compositor.
TEST_F(WindowTitleTest, ARestoreWithATokenRestoresTheWindowWhateverTheBlockHolds) {
    // The blocks are a plain token, an empty block, one with a space, one with a NUL inside (the
    // length is given so the NUL is kept) and a 4000-byte one.
    const std::string blocks[] = {"sway-token-1", "", "two words", std::string("nul\0inside", 10), std::string(4000, 'x')};
    for (const std::string& block : blocks) {
        RecordingWindow window;
        const WindowTitle title(window, kTitle);
        ASSERT_TRUE(title.held());
        // The window is minimised first, and the test waits for that, so the restore has something
        // to undo.
        window.showMinimized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMinimized(); }, 2000));
        ASSERT_TRUE(sendCopyData(kTitle, msg::kRestoreWithToken,
                                 {reinterpret_cast<const std::uint8_t*>(block.data()), block.size()}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized() && window.isVisible(); }, 2000))
            << block.substr(0, 20);
        // The restore request is not recorded among the window's received messages.
        EXPECT_TRUE(window.received.empty()) << "the window system's business, not the window's";
        // After every request XDG_ACTIVATION_TOKEN is empty again, whether or not the block was a
        // usable token.
        EXPECT_TRUE(qEnvironmentVariableIsEmpty("XDG_ACTIVATION_TOKEN")) << "a token is used once, then gone";
    }
}

}  // namespace
}  // namespace zr::platform
