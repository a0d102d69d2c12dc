/*
 * Tests MacroRecorder, which turns keystroke messages into press and release events with pause
 * delays inside a MacroSlot. The fixture zeroes a slot, marks it as a macro, and attaches a
 * recorder driven by a hand-moved clock, so every pause is exact. type() appends strokes at the
 * end (selection -1) with a fixed gap after each one. The tests cover pause units, held-key
 * repeats, insertion after a selected line, refused input, deletion and key change of press and
 * release partners, start and stop balance, reset, and load.
 */
#include "config/pages/macro_recorder.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace zr::config {
namespace {

// A clock the test moves by hand.
class HandClock final : public TickClock {
public:
    std::uint32_t now() override { return time; }
    void advance(std::uint32_t ms) { time += ms; }
    std::uint32_t time = 100000;
};

// Keystroke messages as the hook library posts them: virtual key and scan code.
constexpr std::int64_t kA = 0x1E0041;
// wParam holds the scan code above the virtual key: in kA, scan code 0x1E sits at bit 16 and
// virtual key 0x41 sits in the low bits. lParam is 0 for a press and 128 for a release.
constexpr std::int64_t kB = 0x300042;
constexpr std::int64_t kC = 0x2E0043;
constexpr std::int64_t kD = 0x200044;
constexpr std::int64_t kShift = 0x2A00A0;
constexpr std::int64_t kPress = 0;
constexpr std::int64_t kRelease = 128;
// These are the key codes the recorder stores in MacroEvent::key for the keys above.
constexpr std::uint8_t kUsageA = 0x04;
constexpr std::uint8_t kUsageB = 0x05;
constexpr std::uint8_t kUsageC = 0x06;
constexpr std::uint8_t kUsageD = 0x07;
constexpr std::uint8_t kUsageShift = 0xE1;

// A comparable copy of a MacroEvent. action is 0 for a press and 1 for a release, and delay is the
// pause after the event.
struct Ev {
    int action;
    int key;
    int delay;
    bool operator==(const Ev&) const = default;
};

// Lets gtest print failing Ev values.
void PrintTo(const Ev& e, std::ostream* os) { *os << "{" << e.action << "," << e.key << "," << e.delay << "}"; }

class RecorderTest : public ::testing::Test {
protected:
    RecorderTest() : slot(std::make_unique<MacroSlot>()) {
        std::memset(slot.get(), 0, sizeof(MacroSlot));
        slot->function = kFunctionMacro;
        recorder = std::make_unique<MacroRecorder>(*slot, clock);
    }

    std::vector<Ev> events() const {
        std::vector<Ev> found;
        for (int i = 0; i < recorder->count(); ++i) {
            const MacroEvent& e = recorder->event(i);
            found.push_back({e.action, e.key, e.delay});
        }
        return found;
    }

    // Types keystrokes with `gap` ms between them, appended at the end.
    void type(std::initializer_list<std::pair<std::int64_t, std::int64_t>> strokes, std::uint32_t gap = 100) {
        for (const auto& [w, l] : strokes) {
            // ASSERT_TRUE inside a void helper returns only from the helper; the calling test goes
            // on.
            ASSERT_TRUE(recorder->keystroke(w, l, -1));
            clock.advance(gap);
        }
    }

    HandClock clock;
    std::unique_ptr<MacroSlot> slot;
    std::unique_ptr<MacroRecorder> recorder;
};

// Pauses count in 10 ms units rounded up, capped at 65535: 11 ms gives 2, 502 ms gives 51, and
// anything past 655350 ms gives 65535.
TEST(PauseUnits, EveryStartedUnitCountsAndLongPausesStayAtTheLongest) {
    const std::pair<std::uint32_t, int> cases[] = {
        {0, 0}, {1, 1}, {9, 1}, {10, 1}, {11, 2}, {500, 50}, {502, 51}, {655350, 65535}, {655351, 65535},
        {4000000000u, 65535},
    };
    for (const auto& [elapsed, units] : cases) EXPECT_EQ(pauseUnits(elapsed), units) << elapsed;
}

TEST_F(RecorderTest, AHeldKeyIsOnePressAndThePauseBeforeTheReleaseIsMeasured) {
    recorder->keystroke(kA, kPress, -1);
    clock.advance(250);
    // A press of a key already held records nothing, even with a line selected.
    EXPECT_FALSE(recorder->keystroke(kA, kPress, 0));  // the held key repeats
    clock.advance(252);
    const auto released = recorder->keystroke(kA, kRelease, 0);
    ASSERT_TRUE(released);
    EXPECT_EQ(released->index, 1);
    EXPECT_FALSE(released->inserted);
    EXPECT_EQ(released->rebuilt, 0);
    // The 250 and 252 ms pauses add up to 502 ms, or 51 units, on the press; the last event keeps
    // delay 0.
    EXPECT_EQ(events(), (std::vector<Ev>{{0, kUsageA, 51}, {1, kUsageA, 0}}));
}

TEST_F(RecorderTest, WithoutRecordedPausesEveryPauseIsOneUnit) {
    recorder->recordPauses = false;
    type({{kA, kPress}, {kA, kRelease}, {kB, kPress}}, 777);
    // With pauses off, every pause becomes 1 unit however long the gap (777 ms here).
    EXPECT_EQ(events(), (std::vector<Ev>{{0, kUsageA, 1}, {1, kUsageA, 1}, {0, kUsageB, 0}}));
}

TEST_F(RecorderTest, ANewTimeBaseCountsTheNextPauseFromTheKeystrokeItself) {
    type({{kA, kPress}}, 400);
    // The 400 ms that passed before this call is dropped, so the press keeps delay 0.
    recorder->clearTimeBase();
    type({{kA, kRelease}});
    EXPECT_EQ(events(), (std::vector<Ev>{{0, kUsageA, 0}, {1, kUsageA, 0}}));
}

TEST_F(RecorderTest, PausesAcrossTheTickCountsWrapAreMeasuredAsTheyWere) {
    // 16 ticks before the 32-bit wrap. Plus 32 ms, the clock reads 0x10, and the unsigned
    // difference still gives 32 ms, which is 4 units.
    clock.time = 0xFFFFFFF0u;
    type({{kA, kPress}}, 32);
    type({{kA, kRelease}});
    EXPECT_EQ(events().front().delay, 4);
}

TEST_F(RecorderTest, ALongPauseAddedToADelayStaysAtTheLongestDelay) {
    type({{kA, kPress}}, 0);
    // The stored delay plus the 60000 ms pause (6000 units) would pass the largest delay, so it is
    // capped at 65535.
    recorder->setDelay(0, 650000);
    clock.advance(60000);
    recorder->keystroke(kA, kRelease, -1);
    EXPECT_EQ(events().front().delay, 65535);
}

TEST_F(RecorderTest, AKeyInsertedAfterTheSelectedLineTakesOverItsDelay) {
    type({{kA, kPress}, {kB, kPress}, {kC, kPress}}, 50);
    clock.advance(250);  // 300 ms since the last keystroke
    const auto placed = recorder->keystroke(kD, kPress, 0);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->index, 1);
    EXPECT_TRUE(placed->inserted);
    EXPECT_EQ(placed->rebuilt, 0);
    EXPECT_EQ(events(), (std::vector<Ev>{{0, kUsageA, 30}, {0, kUsageD, 5}, {0, kUsageB, 5}, {0, kUsageC, 0}}));
}

TEST_F(RecorderTest, AKeystrokeWithTheLastLineSelectedIsAppended) {
    type({{kA, kPress}, {kB, kPress}}, 20);
    // Selecting the last line appends, and the 20 ms gap becomes B's delay of 2.
    const auto placed = recorder->keystroke(kC, kPress, 1);
    ASSERT_TRUE(placed);
    EXPECT_FALSE(placed->inserted);
    EXPECT_EQ(placed->index, 2);
    EXPECT_EQ(events()[1].delay, 2);
}

TEST_F(RecorderTest, MouseMessagesKeysWithoutUsageAndAFullListRecordNothing) {
    // Every one of these mouse message values is refused.
    for (const std::int64_t mouse : {513, 514, 516, 517, 519, 520}) EXPECT_FALSE(recorder->keystroke(mouse, 0, -1));
    // A key the keyboard has no usage for would end the list at its place.
    EXPECT_FALSE(recorder->keystroke(0x0000FF, kPress, -1));
    EXPECT_EQ(recorder->count(), 0);

    // Fills the list to kMacroEventCount; one more keystroke is then refused.
    for (int i = 0; i < kMacroEventCount; ++i)
        ASSERT_TRUE(recorder->keystroke(i % 2 == 0 ? kA : kB, kPress, -1)) << i;
    EXPECT_FALSE(recorder->keystroke(kC, kPress, -1));
    EXPECT_EQ(recorder->count(), kMacroEventCount);
}

TEST_F(RecorderTest, ScanCodeKeysAreRecordedByTheirOwnUsage) {
    // A wParam with a scan code but no virtual key still gets a usage, here 0x88.
    recorder->keystroke(0x700000, kPress, -1);
    EXPECT_EQ(events().front().key, 0x88);
}

TEST_F(RecorderTest, DeletingTakesThePartnerWithIt) {
    struct Case {
        const char* what;
        int line;
        std::vector<Ev> left;
        int selection;
    };
    // Shift down, A down, A up, Shift up, B down
    const Case cases[] = {
        {"a release takes the nearest earlier press", 2, {{0, kUsageShift, 1}, {1, kUsageShift, 1}, {0, kUsageB, 0}}, 2},
        {"a press takes the first later release", 0, {{0, kUsageA, 1}, {1, kUsageA, 1}, {0, kUsageB, 0}}, 0},
        {"a press without release goes alone", 4, {{0, kUsageShift, 1}, {0, kUsageA, 1}, {1, kUsageA, 1},
                                                  {1, kUsageShift, 1}}, 4},
    };
    for (const Case& c : cases) {
        // start() empties the list, so each case records the same five strokes afresh.
        recorder->start();
        recorder->recordPauses = false;
        type({{kShift, kPress}, {kA, kPress}, {kA, kRelease}, {kShift, kRelease}, {kB, kPress}});
        const auto deletion = recorder->remove(c.line);
        ASSERT_TRUE(deletion) << c.what;
        EXPECT_EQ(events(), c.left) << c.what;
        EXPECT_EQ(deletion->selection, c.selection) << c.what;
        // The entry just past the last event is cleared, so the shortened list ends there.
        EXPECT_EQ(slot->events[recorder->count()].key, 0) << c.what;
    }
}

TEST_F(RecorderTest, DeletingAPressFollowedByItsReleaseAtTheEndSelectsTheNewLastLine) {
    type({{kA, kPress}, {kB, kPress}, {kB, kRelease}});
    const auto deletion = recorder->remove(1);
    ASSERT_TRUE(deletion);
    EXPECT_EQ(deletion->removed, 1);
    EXPECT_EQ(deletion->partnerRemoved, 1);
    EXPECT_EQ(deletion->selection, 0);
    EXPECT_EQ(recorder->count(), 1);
    // Lines past the end, and negative lines, are refused.
    EXPECT_FALSE(recorder->remove(1));
    EXPECT_FALSE(recorder->remove(-1));
}

TEST_F(RecorderTest, ChangingAKeyChangesItsPartnerToo) {
    type({{kA, kPress}, {kB, kPress}, {kA, kRelease}});
    EXPECT_EQ(recorder->changeKey(2, kUsageC), 0);
    EXPECT_EQ(recorder->changeKey(1, kUsageD), -1);
    EXPECT_EQ(recorder->changeKey(1, 0), -1);  // no key would end the list
    EXPECT_EQ(events(), (std::vector<Ev>{{0, kUsageC, 10}, {0, kUsageD, 10}, {1, kUsageC, 0}}));
}

TEST_F(RecorderTest, StartingClearsTheListAndAnUnbalancedStopDiscardsTheRecording) {
    type({{kA, kPress}, {kA, kRelease}});
    recorder->start();
    EXPECT_EQ(recorder->count(), 0);
    EXPECT_EQ(slot->events[0].key, 0);

    type({{kShift, kPress}, {kA, kPress}, {kA, kRelease}});
    // Two presses against one release make stop() fail, and the recording is discarded.
    EXPECT_FALSE(recorder->stop());
    EXPECT_EQ(recorder->count(), 0);
    EXPECT_EQ(slot->events[0].key, 0);

    recorder->start();
    // stop() compares counts only, so a release before its press still passes.
    type({{kA, kRelease}, {kA, kPress}});  // as many releases as presses
    EXPECT_TRUE(recorder->stop());
    EXPECT_EQ(recorder->count(), 2);
}

TEST_F(RecorderTest, AfterAStopTheSameKeyCanStartTheNextRecording) {
    type({{kA, kPress}, {kA, kRelease}});
    recorder->stop();
    recorder->start();
    // Stopping forgets which keys were held, so a release of A is accepted in the new recording.
    EXPECT_TRUE(recorder->keystroke(kA, kRelease, -1));
}

TEST_F(RecorderTest, ResetZeroesTheWholeSlot) {
    // 8 bytes are four UTF-16 characters with no terminator.
    std::memcpy(slot->name, u"Test", 8);
    type({{kA, kPress}});
    recorder->reset();
    MacroSlot zero;
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(slot.get(), &zero, sizeof zero), 0);
    EXPECT_EQ(recorder->count(), 0);
}

TEST_F(RecorderTest, LoadingCountsTheEventsBeforeTheFirstWithoutKey) {
    slot->events[0] = {0, kUsageA, 3};
    slot->events[1] = {1, kUsageA, 0};
    slot->events[3] = {0, kUsageB, 0};
    // Counting stops at events[2], whose key is 0, so events[3] is ignored.
    recorder->load();
    EXPECT_EQ(recorder->count(), 2);
}

}  // namespace
}  // namespace zr::config
