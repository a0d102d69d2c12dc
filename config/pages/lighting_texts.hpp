#pragma once

#include "core/config_record.hpp"
#include "core/display_names.hpp"

#include <algorithm>

namespace zr::config {

// The keyboard has five brightness levels, 0..4 (0 %, 25 %, ... 100 %).
inline constexpr int kTopLevel = 4;

// A level as the pages show it: a stored value above the top level (only an
// edited settings file or another program can put one there) shows as the
// top level, so that key lights stay within 0..100 and the caption within
// the string catalogue.
constexpr int ShownLevel(int level) { return std::clamp(level, 0, kTopLevel); }
constexpr int KeyLightOfLevel(int level) { return ShownLevel(level) * 25; }
constexpr int LevelCode(int level) { return kDisplayLevel0 + ShownLevel(level); }

}  // namespace zr::config
