/*
 * Exercises ProgressMeter, a bar whose fraction is set by reports through update() and then moved
 * one hundredth per tick() toward a ceiling that depends on the reported phase, along with
 * ProgressTimerPeriod, which turns seconds into a timer period. Each report starts a hold of ticks
 * that neither repaint nor count. After the hold, ticks advance the bar and are counted. Phase 4
 * runs the bar to the end and asks to close, and 200 counted ticks force it there. The width
 * checks show the filled width stays clamped whatever a report holds.
 */
#include "config/progress_meter.hpp"

#include <gtest/gtest.h>

namespace zr::config {
namespace {

// Ticks until the first one that moves the bar, or asks to close, is done.
void skipHeldTicks(ProgressMeter& meter) {
    while (meter.hold() != 0) EXPECT_FALSE(meter.tick().repaint);
}

void tick(ProgressMeter& meter, int count) {
    for (int i = 0; i < count; ++i) meter.tick();
}

TEST(ProgressMeter, TimerPeriodFillsTheBarInTheNominalTime) {
    // The cases read as ten per second: 60 s gives 600, and 0.05 s gives 0.5, raised to 1. Zero
    // and negative seconds also give 1, and a huge value saturates at INT32_MAX.
    const std::pair<float, int> cases[] = {{60.0f, 600}, {1.0f, 10}, {0.05f, 1}, {0.0f, 1}, {-5.0f, 1}, {1e30f, INT32_MAX}};
    for (const auto& [seconds, period] : cases) EXPECT_EQ(ProgressTimerPeriod(seconds), period) << seconds;
}

TEST(ProgressMeter, AReportHoldsTheBarForThreeTicksThenItCreepsToThePhaseCeiling) {
    ProgressMeter meter(0);
    meter.update(2, 40);
    EXPECT_FLOAT_EQ(meter.fraction(), 0.40f);
    EXPECT_EQ(meter.phase(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(meter.tick().repaint) << i;
        EXPECT_FLOAT_EQ(meter.fraction(), 0.40f) << i;
    }
    const ProgressTick fourth = meter.tick();
    EXPECT_TRUE(fourth.repaint);
    EXPECT_FALSE(fourth.close);
    // After the three-tick hold each tick adds 0.01, so 0.40 becomes 0.41 and then 0.42.
    EXPECT_NEAR(meter.fraction(), 0.41f, 1e-5);
    meter.tick();
    EXPECT_NEAR(meter.fraction(), 0.42f, 1e-5);

    tick(meter, 100);
    EXPECT_GT(meter.fraction(), 0.60f);
    EXPECT_LT(meter.fraction(), 0.62f);
    // 102 is the fourth tick, the fifth and the 100 from the loop; the three held ticks are not
    // counted. The bar stops one step past the phase-2 ceiling of 0.60.
    EXPECT_EQ(meter.ticks(), 102);
}

TEST(ProgressMeter, EachPhaseStopsOneStepPastItsCeilingAndPhaseFourRunsOn) {
    const std::pair<int, float> ceilings[] = {{0, 0.10f}, {1, 0.35f}, {2, 0.60f}, {3, 0.85f}};
    for (const auto& [phase, ceiling] : ceilings) {
        ProgressMeter meter(0);
        meter.update(phase, 0);
        tick(meter, 150);
        EXPECT_GT(meter.fraction(), ceiling) << phase;
        // The slack of 0.0101 allows the single 0.01 step past the ceiling plus float rounding.
        EXPECT_LE(meter.fraction(), ceiling + 0.0101f) << phase;
    }
}

TEST(ProgressMeter, AReportWithoutPercentChangesOnlyThePhase) {
    ProgressMeter meter(0);
    meter.update(1, 30);
    skipHeldTicks(meter);
    meter.tick();
    meter.update(3, ProgressMeter::kKeepPercent);
    EXPECT_NEAR(meter.fraction(), 0.31f, 1e-5);
    EXPECT_EQ(meter.phase(), 3);
    // The phase-only report keeps 0.31 (0.30 plus one step) and sets a hold of one tick rather
    // than three.
    EXPECT_EQ(meter.hold(), 1);
}

TEST(ProgressMeter, InPhaseFourTheBarRunsToTheEndAndAsksToClose) {
    ProgressMeter meter(4);
    skipHeldTicks(meter);
    int ticks = 0;
    ProgressTick last;
    // Loops until a tick asks to close. The bar must stay below 1.0 until then and must close
    // within 200 ticks.
    while (!(last = meter.tick()).close) {
        ASSERT_LT(meter.fraction(), 1.0f);
        ASSERT_LT(++ticks, 200);
    }
    EXPECT_GE(meter.fraction(), 1.0f);
    EXPECT_LE(meter.fraction(), 1.0101f);
    EXPECT_GE(meter.filledWidth(), ProgressMeter::kBarWidth);
}

TEST(ProgressMeter, AfterTwoHundredCountedTicksTheBarJumpsToTheEndAndClosesAfterItsHold) {
    ProgressMeter meter(1);
    skipHeldTicks(meter);
    tick(meter, 199);
    EXPECT_EQ(meter.ticks(), 199);
    EXPECT_LT(meter.fraction(), 0.37f);

    // The 200th counted tick puts the fraction at exactly 1.0 and the phase at 4 but does not
    // close yet. Three more ticks pass before the one that closes.
    EXPECT_FALSE(meter.tick().close);
    EXPECT_EQ(meter.ticks(), 200);
    EXPECT_EQ(meter.fraction(), 1.0f);
    EXPECT_EQ(meter.phase(), 4);
    EXPECT_EQ(meter.hold(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(meter.tick().close) << i;
    EXPECT_TRUE(meter.tick().close);
}

// Reports come from another program; whatever they hold, the bar stays drawable.
TEST(ProgressMeter, OutlandishReportsNeitherGrowTheBarNorBreakItsWidth) {
    ProgressMeter meter(0);
    meter.update(9, -50);
    skipHeldTicks(meter);
    tick(meter, 20);
    // With phase 9 the bar stays at -0.5 through 20 ticks, while the drawn width is clamped at 0.
    EXPECT_FLOAT_EQ(meter.fraction(), -0.5f);
    EXPECT_EQ(meter.filledWidth(), 0);

    meter.update(-3, 1'000'000'000'000'000LL);
    // A huge percent clamps the width at twice the bar width; the next ordinary report of 40
    // percent gives 166 pixels again.
    EXPECT_EQ(meter.filledWidth(), 2 * ProgressMeter::kBarWidth);
    meter.update(2, 40);
    EXPECT_EQ(meter.filledWidth(), 166);
}

}  // namespace
}  // namespace zr::config
