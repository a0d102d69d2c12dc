#include "hid/service/outbox.hpp"

#include "tests/hidservice/service_fakes.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zr::hid {
namespace {

using platform::Message;
using platform::PostResult;

// A receiver whose queue holds `room` messages until the test reads them.
struct Receiver {
    bool present = true;
    std::size_t room = 2;
    std::vector<std::int64_t> queued;

    PostResult take(const Message& message) {
        if (!present) return PostResult::noReceiver;
        if (queued.size() >= room) return PostResult::queueFull;
        queued.push_back(message.lParam);
        return PostResult::delivered;
    }
};

Message progress(std::int64_t percent) { return Message{2945, 1, percent, 0, {}}; }

TEST(Outbox, AFullQueueHoldsMessagesInOrderWithoutWaiting) {
    test::ManualScheduler scheduler;
    Receiver receiver;
    Outbox outbox(scheduler, [&](std::string_view, const Message& message) { return receiver.take(message); });
    for (int i = 0; i < 5; ++i) outbox.post("ZR440_PROGRESS", progress(i));
    EXPECT_EQ(receiver.queued, (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(outbox.waiting("ZR440_PROGRESS"), 3u);

    receiver.room = 10;  // the receiver read its queue
    outbox.post("ZR440_PROGRESS", progress(5));
    EXPECT_EQ(receiver.queued.size(), 2u) << "a new message never passes those that wait";
    scheduler.advance(Outbox::kRetryAfter);
    EXPECT_EQ(receiver.queued, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(scheduler.idle()) << "nothing waits, so no timer runs";
}

TEST(Outbox, AStuckReceiverLosesWhatGoesBeyondTheBoundAndAGoneOneLosesAll) {
    test::ManualScheduler scheduler;
    Receiver receiver;
    receiver.room = 0;
    Outbox outbox(scheduler, [&](std::string_view, const Message& message) { return receiver.take(message); });
    for (std::size_t i = 0; i < Outbox::kMaxWaiting + 5; ++i) outbox.post("ZR440 Gaming Keyboard", progress(1));
    EXPECT_EQ(outbox.waiting("ZR440 Gaming Keyboard"), Outbox::kMaxWaiting);
    scheduler.advance(Duration(100));
    EXPECT_EQ(outbox.waiting("ZR440 Gaming Keyboard"), Outbox::kMaxWaiting);

    receiver.present = false;
    scheduler.advance(Outbox::kRetryAfter);
    EXPECT_EQ(outbox.waiting("ZR440 Gaming Keyboard"), 0u);
    EXPECT_TRUE(scheduler.idle());
}

}  // namespace
}  // namespace zr::hid
