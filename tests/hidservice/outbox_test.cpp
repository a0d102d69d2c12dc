/*
 * Checks Outbox's delivery rules against fake receivers and a hand-advanced scheduler. Every post
 * goes through Receivers::take, which refuses a message when the title's queue is full or gone.
 * The Outbox keeps refused messages in one queue in the order they were posted, across all titles.
 * It retries them after kRetryAfter, and drops a title's backlog once that title refuses for
 * kStuckAfter or reports no receiver. Timers fire only when a test advances the scheduler, so each
 * check reads state at a known moment.
 */
#include "hid/service/outbox.hpp"

#include "tests/hidservice/service_fakes.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zr::hid {
namespace {

using platform::Message;
using platform::PostResult;

constexpr std::string_view kProgress = "ZR440_PROGRESS";
constexpr std::string_view kConfig = "ZR440 Gaming Keyboard";

// Receivers whose queues hold `room` messages until the test reads them, and
// the order in which all of them got their messages.
struct Receivers {
    // When present is false, take answers noReceiver. The queue accepts `room` messages before
    // take answers queueFull, and held counts those taken since the last read.
    struct Queue {
        bool present = true;
        std::size_t room = 2;
        std::size_t held = 0;
    };
    std::map<std::string, Queue, std::less<>> queues;
    std::vector<std::pair<std::string, std::int64_t>> delivered;

    PostResult take(std::string_view title, const Message& message) {
        // operator[] adds a default Queue for a title not seen before, so a title the test did not
        // set up is present with room for 2.
        Queue& queue = queues[std::string(title)];
        if (!queue.present) return PostResult::noReceiver;
        if (queue.held >= queue.room) return PostResult::queueFull;
        ++queue.held;
        // numbered puts its argument in lParam, so the delivered list shows which message reached
        // which title, and in what order.
        delivered.emplace_back(title, message.lParam);
        return PostResult::delivered;
    }
    // The receiver reads everything it holds and has room for `room` more.
    void read(std::string_view title, std::size_t room) {
        Queue& queue = queues[std::string(title)];
        queue.held = 0;
        queue.room = room;
    }
};

Message numbered(std::int64_t n) { return Message{2945, 1, n, 0, {}}; }

struct Rig {
    test::ManualScheduler scheduler;
    test::FakeDiagnostics diagnostics;
    Receivers receivers;
    // Declared after scheduler, receivers and diagnostics, so those are built first and the
    // lambda's this reaches a constructed receivers.
    Outbox outbox{scheduler, [this](std::string_view title, const Message& message) { return receivers.take(title, message); },
                  diagnostics};
};

TEST(Outbox, AFullQueueHoldsMessagesInOrderWithoutWaiting) {
    Rig rig;
    // With the default room of 2, messages 0 and 1 are delivered, while 2 to 4 are refused and
    // wait.
    for (int i = 0; i < 5; ++i) rig.outbox.post(kProgress, numbered(i));
    EXPECT_EQ(rig.receivers.delivered.size(), 2u);
    EXPECT_EQ(rig.outbox.waiting(kProgress), 3u);

    rig.receivers.read(kProgress, 10);
    // The receiver now has room, yet message 5 joins the end of the waiting queue instead of going
    // straight through.
    rig.outbox.post(kProgress, numbered(5));
    EXPECT_EQ(rig.receivers.delivered.size(), 2u) << "a new message never passes those that wait";
    rig.scheduler.advance(Outbox::kRetryAfter);
    std::vector<std::pair<std::string, std::int64_t>> expected;
    for (int i = 0; i < 6; ++i) expected.emplace_back(kProgress, i);
    EXPECT_EQ(rig.receivers.delivered, expected);
    EXPECT_TRUE(rig.scheduler.idle()) << "nothing waits, so no timer runs";
}

// The end of a read must not reach the program before the progress posted
// ahead of it, though it goes to another title whose queue is empty.
TEST(Outbox, MessagesLeaveInTheOrderPostedAcrossReceivers) {
    Rig rig;
    rig.receivers.queues[std::string(kProgress)].room = 1;
    rig.outbox.post(kProgress, numbered(1));
    rig.outbox.post(kProgress, numbered(2));
    // The kConfig queue is empty, but message 3 still waits behind 2, which the full progress
    // queue refused. Messages 4 and 5 follow, so 3 and 5 wait for kConfig.
    rig.outbox.post(kConfig, numbered(3));
    rig.outbox.post(kProgress, numbered(4));
    rig.outbox.post(kConfig, numbered(5));
    EXPECT_EQ(rig.receivers.delivered, (std::vector<std::pair<std::string, std::int64_t>>{{std::string(kProgress), 1}}));
    EXPECT_EQ(rig.outbox.waiting(kConfig), 2u);

    rig.receivers.read(kProgress, 1);
    // With room for one, 2 goes out and 3 follows to kConfig. Then 4 is refused again, which holds
    // 5 back.
    rig.scheduler.advance(Outbox::kRetryAfter);
    EXPECT_EQ(rig.receivers.delivered.back(), (std::pair<std::string, std::int64_t>{kConfig, 3}));
    EXPECT_EQ(rig.outbox.waiting(kConfig), 1u) << "5 waits behind 4, which waits for room";
    rig.receivers.read(kProgress, 10);
    rig.scheduler.settle();
    EXPECT_EQ(rig.receivers.delivered, (std::vector<std::pair<std::string, std::int64_t>>{{std::string(kProgress), 1},
                                                                                        {std::string(kProgress), 2},
                                                                                        {std::string(kConfig), 3},
                                                                                        {std::string(kProgress), 4},
                                                                                        {std::string(kConfig), 5}}));
    EXPECT_TRUE(rig.scheduler.idle());
}

TEST(Outbox, AStuckReceiverIsDroppedSaidOnceAndTakenBackWhenItReads) {
    Rig rig;
    // Room 0 refuses everything, so message 1 waits, and message 2 for the progress title waits
    // behind it.
    rig.receivers.queues[std::string(kConfig)].room = 0;
    rig.receivers.queues[std::string(kProgress)].room = 100;
    rig.outbox.post(kConfig, numbered(1));
    rig.outbox.post(kProgress, numbered(2));
    rig.scheduler.advance(Outbox::kStuckAfter - Duration(1));
    EXPECT_TRUE(rig.receivers.delivered.empty()) << "a slow receiver keeps its place for a while";

    // At kStuckAfter the title counts as stuck. Message 1 is dropped, 2 goes out, and one debug
    // line names the title.
    rig.scheduler.advance(Duration(1));
    EXPECT_EQ(rig.receivers.delivered, (std::vector<std::pair<std::string, std::int64_t>>{{std::string(kProgress), 2}}));
    EXPECT_EQ(rig.outbox.waiting(kConfig), 0u) << "what waited for the stuck receiver is dropped";
    ASSERT_EQ(rig.diagnostics.debugLines.size(), 1u);
    EXPECT_EQ(rig.diagnostics.debugLines[0],
              "Hid: \"ZR440 Gaming Keyboard\" has taken no message for 10 s; what it cannot take is dropped until it "
              "reads again\n");

    // Posts to the stuck title are dropped at once, and each progress post goes straight out: 1 +
    // 3 delivered, and no retry timer is set.
    for (int i = 3; i < 6; ++i) {
        rig.outbox.post(kConfig, numbered(i));
        rig.outbox.post(kProgress, numbered(10 + i));
    }
    EXPECT_EQ(rig.receivers.delivered.size(), 4u) << "a stuck receiver holds nobody back";
    EXPECT_TRUE(rig.scheduler.idle());
    EXPECT_EQ(rig.diagnostics.debugLines.size(), 1u) << "said once, not for every message it loses";

    // With room for one, the title takes 6 and is treated as a normal receiver again. Message 7 is
    // refused and waits, so progress 8 waits behind it.
    rig.receivers.read(kConfig, 1);
    rig.outbox.post(kConfig, numbered(6));
    rig.outbox.post(kConfig, numbered(7));
    rig.outbox.post(kProgress, numbered(8));
    EXPECT_EQ(rig.receivers.delivered.back(), (std::pair<std::string, std::int64_t>{kConfig, 6}));
    EXPECT_EQ(rig.outbox.waiting(kProgress), 1u) << "reading again, it keeps its place once more";
    rig.scheduler.advance(Outbox::kStuckAfter);
    EXPECT_EQ(rig.diagnostics.debugLines.size(), 2u) << "a new silence is said again";
    EXPECT_EQ(rig.receivers.delivered.back(), (std::pair<std::string, std::int64_t>{kProgress, 8}));
}

TEST(Outbox, AGoneReceiverLosesWhatWaitsAndTheBoundHolds) {
    Rig rig;
    rig.receivers.queues[std::string(kConfig)].room = 0;
    // Five posts beyond the bound still leave exactly kMaxWaiting waiting, and retries over the
    // next 100 units leave that count unchanged.
    for (std::size_t i = 0; i < Outbox::kMaxWaiting + 5; ++i) rig.outbox.post(kConfig, numbered(1));
    EXPECT_EQ(rig.outbox.waiting(kConfig), Outbox::kMaxWaiting);
    rig.scheduler.advance(Duration(100));
    EXPECT_EQ(rig.outbox.waiting(kConfig), Outbox::kMaxWaiting);

    // On the next retry a gone receiver answers noReceiver. The Outbox then drops everything it
    // held for the title, sets no timer and writes no stuck line.
    rig.receivers.queues[std::string(kConfig)].present = false;
    rig.scheduler.advance(Outbox::kRetryAfter);
    EXPECT_EQ(rig.outbox.waiting(kConfig), 0u);
    EXPECT_TRUE(rig.scheduler.idle());
    EXPECT_TRUE(rig.diagnostics.debugLines.empty()) << "gone is not stuck";
}

}  // namespace
}  // namespace zr::hid
