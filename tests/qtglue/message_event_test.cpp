/*
 * Tests the Qt message layer. A widget routes its events through dispatchMessage with a static
 * table that maps message numbers to member handlers, and hands anything else to QWidget::event.
 * sendMessage runs the handler at once and returns its answer. postMessage queues a MessageEvent
 * that runs only when posted events are delivered. A null target gets nothing, and a send to it
 * answers 0.
 */
#include "platform/qt/message_event.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <vector>

namespace zr::platform {
namespace {

constexpr std::uint32_t kAdd = 5025;
constexpr std::uint32_t kLog = 9536;

class CountingWindow : public QWidget {
public:
    std::int64_t total = 0;
    std::vector<std::int64_t> logged;

protected:
    // When dispatchMessage returns false the event goes on to QWidget::event, so ordinary widget
    // events still work.
    bool event(QEvent* event) override { return dispatchMessage(*this, kMessages, event) || QWidget::event(event); }

private:
    std::int64_t onAdd(const Message& message) {
        // Running total: sending (2, 3) and then (10, 0) answers 5 and then 15.
        total += message.wParam + message.lParam;
        return total;
    }
    std::int64_t onLog(const Message& message) {
        logged.push_back(message.wParam);
        return 0;
    }

    static constexpr MessageHandler<CountingWindow> kMessages[] = {
        {kAdd, &CountingWindow::onAdd},
        {kLog, &CountingWindow::onLog},
    };
};

TEST(MessageEvent, SentMessageReturnsTheHandlersAnswerAndUnmappedOnesAnswerZero) {
    CountingWindow window;
    EXPECT_EQ(sendMessage(&window, kAdd, 2, 3), 5);
    EXPECT_EQ(sendMessage(&window, kAdd, 10, 0), 15);
    // 1234 has no entry in kMessages, so the answer is 0 and total is untouched.
    EXPECT_EQ(sendMessage(&window, 1234, 1, 1), 0);
    EXPECT_EQ(sendMessage(nullptr, kAdd, 1, 1), 0);
    EXPECT_EQ(window.total, 15);
}

TEST(MessageEvent, PostedMessagesWaitForTheLoopAndArriveInOrder) {
    CountingWindow window;
    for (int i = 0; i < 50; ++i) postMessage(&window, kLog, i, 0);
    // Posting to nullptr drops the message; the list checked below holds only 0 to 49, with no 99.
    postMessage(nullptr, kLog, 99, 0);
    EXPECT_TRUE(window.logged.empty());
    // Only MessageEvent::kType events for this window are delivered here, and they arrive in
    // posting order.
    QCoreApplication::sendPostedEvents(&window, MessageEvent::kType);
    std::vector<std::int64_t> expected(50);
    for (int i = 0; i < 50; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(window.logged, expected);
}

TEST(MessageEvent, ParametersKeepTheirFullWidth) {
    CountingWindow window;
    // Negative values (-1 for "keep the percentage") and handles wider than 32 bits.
    EXPECT_EQ(sendMessage(&window, kAdd, -1, 0), -1);
    // 0x7FFF'FFFF'0000 needs 47 bits, so it arrives intact only if the parameters are 64 bits
    // wide.
    EXPECT_EQ(sendMessage(&window, kAdd, 0x7FFF'FFFF'0000LL, 1), 0x7FFF'FFFF'0000LL);
    EXPECT_NE(handleOf(&window), 0);
    EXPECT_EQ(handleOf(nullptr), 0);
}

}  // namespace
}  // namespace zr::platform
