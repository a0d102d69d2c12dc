#include "hid/service/keyboard_events.hpp"

#include "core/names.hpp"
#include "hid/event_codes.hpp"

#include <array>

namespace zr::hid {
namespace {

constexpr std::array<std::string_view, 3> kProfilePictures = {"Profile_1.png", "Profile_2.png", "Profile_3.png"};
constexpr std::array<std::string_view, 2> kModePictures = {"Normal_mode.png", "Gamming_mode.png"};
constexpr std::array<std::string_view, 12> kMacroPictures = {
    "Macro-G1.png", "Macro-G2.png", "Macro-G3.png", "Macro-G4.png",  "Macro-G5.png",  "Macro-G6.png",
    "Macro-G7.png", "Macro-G8.png", "Macro-G9.png", "Macro-G10.png", "Macro-G11.png", "Macro-G12.png"};
constexpr std::array<std::string_view, 5> kEffectPictures = {"Led_Mode_Default.png", "Led_Mode_SINGLE_LIGHT.png",
                                                             "Led_Mode_SINGLE_BLACK.png", "Led_Mode_PULSE.png",
                                                             "Led_Mode_MARQUEE.png"};
constexpr std::array<std::string_view, 2> kCustomPictures = {"Led_Mode_CM1.png", "Led_Mode_CM2.png"};
constexpr std::array<std::string_view, 2> kRecordPictures = {"Led_Mode_CM1_Record.png", "Led_Mode_CM2_Record.png"};
constexpr std::array<std::string_view, 5> kLevelPictures = {"Led_0%.png", "Led_25%.png", "Led_50%.png",
                                                            "Led_75%.png", "Led_100%.png"};
constexpr std::string_view kRecordStopPicture = "Led_Mode_CM_RecordStop.png";

bool inRange(std::uint8_t code, std::uint8_t first, std::size_t count) {
    return code >= first && code < first + count;
}

}  // namespace

EventOutcome applyKeyboardEvent(ConfigRecord& record, std::uint8_t code, int& recordedPattern) {
    EventOutcome outcome;
    LightBlock& light = activeLight(record);
    const bool lightIsGroup = &light != &record.normalLight;

    if (inRange(code, event::kProfile, 3)) {
        const int profile = code - event::kProfile;
        record.groupId = static_cast<std::uint8_t>(profile);
        outcome.message = PostedMessage{msg::kProfileChanged, 0, profile};
        outcome.picture = kProfilePictures[profile];
    } else if (inRange(code, event::kMode, 2)) {
        const int mode = code - event::kMode;
        record.keyboardMode = static_cast<std::uint8_t>(mode);
        outcome.message = PostedMessage{msg::kModeChanged, 0, mode};
        outcome.picture = kModePictures[mode];
    } else if (inRange(code, event::kMacroKey, 12)) {
        outcome.picture = kMacroPictures[code - event::kMacroKey];
    } else if (inRange(code, event::kEffect, 5)) {
        const int effect = code - event::kEffect;
        light.effectEnabled = 1;
        light.effectMode = static_cast<std::uint8_t>(effect);
        outcome.groupLightChanged = lightIsGroup;
        outcome.message = PostedMessage{msg::kLightModeChanged, 1, effect};
        outcome.picture = kEffectPictures[effect];
    } else if (inRange(code, event::kCustom, 2)) {
        const int pattern = code - event::kCustom;
        light.effectEnabled = 0;
        light.customIndex = static_cast<std::uint8_t>(pattern);
        outcome.groupLightChanged = lightIsGroup;
        outcome.message = PostedMessage{msg::kLightModeChanged, 0, pattern};
        outcome.picture = kCustomPictures[pattern];
    } else if (inRange(code, event::kRecord, 2)) {
        recordedPattern = code - event::kRecord;
        outcome.picture = kRecordPictures[recordedPattern];
    } else if (inRange(code, event::kLevel, 5)) {
        const int level = code - event::kLevel;
        if (light.effectEnabled != 0 && light.effectMode <= 2) {
            light.effectLevel[light.effectMode] = static_cast<std::uint8_t>(level);
        } else if (light.effectEnabled == 0) {
            light.customLevel = static_cast<std::uint8_t>(level);
        }
        // The group's sections are written even when this effect keeps no level.
        outcome.groupLightChanged = lightIsGroup;
        outcome.message = PostedMessage{msg::kLevelChanged, 0, level};
        outcome.picture = kLevelPictures[level];
    } else if (code == event::kRecordStop) {
        outcome.startPatternRead = recordedPattern != -1;
        outcome.picture = kRecordStopPicture;
    }
    return outcome;
}

}  // namespace zr::hid
