/*
 * Maps one keyboard event code to its change of the record and to the message, picture and
 * follow-up flags the service acts on. Codes fall into consecutive ranges from the event
 * constants; a code in none of them leaves the record unchanged and returns an empty outcome.
 * Lighting changes go to whichever light block activeLight gives, and the recorded pattern is
 * passed by reference so a later stop event can see it.
 */
#include "hid/service/keyboard_events.hpp"

#include "core/names.hpp"
#include "core/osd_pictures.hpp"
#include "hid/event_codes.hpp"

namespace zr::hid {
namespace {

// Half-open range; first + count is computed as size_t, so it cannot wrap at 256: first 0x20 with
// count 3 takes 0x20 to 0x22.
bool inRange(std::uint8_t code, std::uint8_t first, std::size_t count) {
    return code >= first && code < first + count;
}

}  // namespace

EventOutcome applyKeyboardEvent(ConfigRecord& record, std::uint8_t code, int& recordedPattern) {
    EventOutcome outcome;
    LightBlock& light = activeLight(record);
    // Any block other than normalLight is a group light, whose sections must also be written.
    const bool lightIsGroup = &light != &record.normalLight;

    if (inRange(code, event::kProfile, 3)) {
        const int profile = code - event::kProfile;
        record.groupId = static_cast<std::uint8_t>(profile);
        outcome.message = PostedMessage{msg::kProfileChanged, 0, profile};
        outcome.picture = pictures::kProfile[profile];
    } else if (inRange(code, event::kMode, 2)) {
        const int mode = code - event::kMode;
        record.keyboardMode = static_cast<std::uint8_t>(mode);
        outcome.message = PostedMessage{msg::kModeChanged, 0, mode};
        outcome.picture = pictures::kMode[mode];
    } else if (inRange(code, event::kMacroKey, 12)) {
        outcome.picture = pictures::kMacro[code - event::kMacroKey];
    } else if (inRange(code, event::kEffect, 5)) {
        const int effect = code - event::kEffect;
        light.effectEnabled = 1;
        light.effectMode = static_cast<std::uint8_t>(effect);
        outcome.groupLightChanged = lightIsGroup;
        outcome.message = PostedMessage{msg::kLightModeChanged, 1, effect};
        outcome.picture = pictures::kEffect[effect];
    } else if (inRange(code, event::kCustom, 2)) {
        const int pattern = code - event::kCustom;
        light.effectEnabled = 0;
        light.customIndex = static_cast<std::uint8_t>(pattern);
        outcome.groupLightChanged = lightIsGroup;
        outcome.message = PostedMessage{msg::kLightModeChanged, 0, pattern};
        outcome.picture = pictures::kCustom[pattern];
    } else if (inRange(code, event::kRecord, 2)) {
        recordedPattern = code - event::kRecord;
        outcome.picture = pictures::kRecord[recordedPattern];
    } else if (inRange(code, event::kLevel, 5)) {
        const int level = code - event::kLevel;
        // effectLevel keeps a slot only for effects 0 to 2, so under effects 3 and 4 no level
        // changes.
        if (light.effectEnabled != 0 && light.effectMode <= 2) {
            light.effectLevel[light.effectMode] = static_cast<std::uint8_t>(level);
        } else if (light.effectEnabled == 0) {
            light.customLevel = static_cast<std::uint8_t>(level);
        }
        // The group's sections are written even when this effect keeps no level.
        outcome.groupLightChanged = lightIsGroup;
        outcome.message = PostedMessage{msg::kLevelChanged, 0, level};
        outcome.picture = pictures::kLevel[level];
    } else if (code == event::kRecordStop) {
        // A read-back starts only if a record event set a pattern; recordedPattern itself is left
        // for the caller.
        outcome.startPatternRead = recordedPattern != -1;
        outcome.picture = pictures::kRecordStop;
    }
    return outcome;
}

}  // namespace zr::hid
