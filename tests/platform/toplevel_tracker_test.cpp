#include "platform/wayland/toplevel_tracker.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zr::platform {
namespace {

constexpr std::uint32_t kMaximized = 0, kActivated = 2, kFullscreen = 3;

// Stands in for the compositor: sends a toplevel's app id and states the way
// the protocol does, closed by "done".
struct Compositor {
    ToplevelTracker tracker;
    int windows[3] = {};

    void send(int window, const char* appId, std::vector<std::uint32_t> states) {
        if (appId) tracker.appId(&windows[window], appId);
        tracker.states(&windows[window], states);
        tracker.done(&windows[window]);
    }
};

TEST(ToplevelTracker, FollowsTheActivatedToplevelAsTheCompositorMovesTheFocus) {
    Compositor compositor;
    ToplevelTracker& tracker = compositor.tracker;
    EXPECT_EQ(tracker.activeAppId(), "") << "no window yet";
    compositor.send(0, "racer", {kMaximized});
    EXPECT_EQ(tracker.active(), std::nullopt) << "a window that is not activated is not in front";
    compositor.send(1, "org.kde.dolphin", {kMaximized, kActivated});
    EXPECT_EQ(tracker.activeAppId(), "org.kde.dolphin");

    // The focus moves: the old window loses the state, the new one gains it.
    compositor.send(1, nullptr, {});
    compositor.send(0, nullptr, {kActivated, kFullscreen});
    EXPECT_EQ(tracker.activeAppId(), "racer");

    tracker.appId(&compositor.windows[0], "racer-menu");
    EXPECT_EQ(tracker.activeAppId(), "racer") << "nothing counts before done";
    tracker.states(&compositor.windows[0], {});
    EXPECT_EQ(tracker.active(), &compositor.windows[0]);
    tracker.done(&compositor.windows[0]);
    EXPECT_EQ(tracker.active(), std::nullopt) << "the app id and the state change together";
    compositor.send(0, nullptr, {kActivated});
    EXPECT_EQ(tracker.activeAppId(), "racer-menu");

    // A title change (or any other group without states) leaves the front as it is.
    tracker.done(&compositor.windows[0]);
    EXPECT_EQ(tracker.activeAppId(), "racer-menu");
}

TEST(ToplevelTracker, ClosingTheWindowInFrontPassesTheFrontOnOrEmptiesIt) {
    Compositor compositor;
    ToplevelTracker& tracker = compositor.tracker;
    // Two seats: two windows activated at once; the later one is in front.
    compositor.send(0, "racer", {kActivated});
    compositor.send(1, "shooter", {kActivated});
    compositor.send(2, "terminal", {});
    EXPECT_EQ(tracker.activeAppId(), "shooter");
    tracker.closed(&compositor.windows[1]);
    EXPECT_EQ(tracker.activeAppId(), "racer") << "the other activated window";
    tracker.closed(&compositor.windows[2]);
    EXPECT_EQ(tracker.activeAppId(), "racer") << "closing another window changes nothing";
    tracker.closed(&compositor.windows[0]);
    EXPECT_EQ(tracker.active(), std::nullopt);
    EXPECT_EQ(tracker.activeAppId(), "");
    tracker.closed(&compositor.windows[0]);
    EXPECT_EQ(tracker.active(), std::nullopt) << "a repeated close is harmless";
}

}  // namespace
}  // namespace zr::platform
