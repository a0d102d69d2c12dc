#include "config/progress_meter.hpp"

#include <algorithm>
#include <limits>

namespace zr::config {
namespace {

constexpr float kStep = 0.01f;
constexpr int kHeldTicks = 3;
// Where the timer alone may take the bar in phases 0 to 3; phase 4 has no ceiling.
constexpr float kCeilings[] = {0.10f, 0.35f, 0.60f, 0.85f};

}  // namespace

void ProgressMeter::update(std::int64_t phase, std::int64_t percent) {
    if (percent != kKeepPercent) fraction_ = static_cast<float>(percent) / 100.0f;
    phase_ = static_cast<std::int32_t>(phase);
    hold_ = 1;
}

bool ProgressMeter::mayGrow() const {
    if (phase_ == 4) return true;
    if (phase_ < 0 || phase_ > 3) return false;
    return fraction_ <= kCeilings[phase_];
}

ProgressTick ProgressMeter::tick() {
    if (hold_ != 0) {
        if (++hold_ > kHeldTicks) hold_ = 0;
        return {};
    }
    if (mayGrow()) fraction_ += kStep;
    ProgressTick result{.repaint = true, .close = fraction_ >= 1.0f};
    if (++ticks_ == kTickLimit) {
        fraction_ = 1.0f;
        phase_ = 4;
        hold_ = 1;
    }
    return result;
}

// A percentage from another program can be anything; the width stays in a
// range an int holds, and the painter clips it to the picture.
int ProgressMeter::filledWidth() const {
    const float width = fraction_ * static_cast<float>(kBarWidth);
    if (!(width > 0.0f)) return 0;
    return static_cast<int>(std::min(width, 2.0f * kBarWidth));
}

int ProgressTimerPeriod(float nominalSeconds) {
    const double period = static_cast<double>(nominalSeconds) * 1000.0 / 100.0;
    if (!(period >= 1.0)) return 1;
    return static_cast<int>(std::min(period, static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace zr::config
