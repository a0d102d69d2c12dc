#pragma once

#include "core/config_record.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zr::hid {

struct PostedMessage {
    std::uint32_t message;
    std::int64_t wParam;
    std::int64_t lParam;
};

// What one keyboard event does beyond changing the record.
struct EventOutcome {
    std::optional<PostedMessage> message;  // to the configuration program
    // Picture file under "OSD\"; empty for codes outside the table, which
    // show the picture folder itself.
    std::string_view picture;
    bool groupLightChanged = false;  // a lighting event in game mode: the group sections are written too
    bool startPatternRead = false;   // recording ended: read the recorded pattern back
};

// Applies event `code` to the record; `recordedPattern` is the pattern being
// recorded on the keyboard (-1 none).
EventOutcome applyKeyboardEvent(ConfigRecord& record, std::uint8_t code, int& recordedPattern);

}  // namespace zr::hid
