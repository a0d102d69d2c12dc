#pragma once

#include <cstdint>

namespace zr::config {

// What the progress picture does after one tick of its timer.
struct ProgressTick {
    bool repaint = false;
    bool close = false;
};

// The bar of the progress picture, without the picture: the device service
// reports a phase and a percentage, and between its reports the timer
// creeps the bar forward, one percent a tick, up to the ceiling of the
// phase. Three ticks after every report are skipped, and after 200 counted
// ticks the bar is forced to the end, so a silent service never leaves it
// hanging.
class ProgressMeter {
public:
    static constexpr int kBarWidth = 416;
    static constexpr int kBarHeight = 46;
    static constexpr int kTickLimit = 200;
    static constexpr std::int64_t kKeepPercent = -1;

    explicit ProgressMeter(std::int32_t phase = 0) : phase_(phase) {}

    // A report: the phase, and the percentage unless it is kKeepPercent.
    void update(std::int64_t phase, std::int64_t percent);
    ProgressTick tick();

    float fraction() const { return fraction_; }
    std::int32_t phase() const { return phase_; }
    std::int32_t ticks() const { return ticks_; }
    std::int32_t hold() const { return hold_; }
    // The filled part of the bar picture in pixels; may pass its width by one step.
    int filledWidth() const;

private:
    bool mayGrow() const;

    float fraction_ = 0.0f;
    std::int32_t phase_ = 0;
    std::int32_t ticks_ = 0;
    std::int32_t hold_ = 1;
};

// The timer period that fills the bar from 0 to 1 in `nominalSeconds`
// (one percent a tick), at least one millisecond.
int ProgressTimerPeriod(float nominalSeconds);

}  // namespace zr::config
