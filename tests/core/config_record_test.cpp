/*
 * Checks ConfigRecord and the free functions around it. setDefaults fills a record; clamp puts
 * only out-of-range fields back in range; activeLight picks the lighting block by mode and
 * profile; groupChangeMask and settingsDiffer sort a change into group content or settings.
 * instanceConflict, instanceMask and macroEventCount work on single groups and slots. Every record
 * lives behind a unique_ptr and is copied by constructing or assigning the pointee.
 */
#include "core/config_record.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zr {
namespace {

std::unique_ptr<ConfigRecord> defaultRecord() {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    return record;
}

TEST(ConfigRecord, DefaultsAreTheDocumentedValues) {
    const auto record = defaultRecord();
    EXPECT_EQ(record->groupId, 0);
    EXPECT_EQ(record->osdEnabled, 1);
    EXPECT_EQ(record->keyboardMode, 0);
    EXPECT_EQ(record->normalLight.effectEnabled, 1);
    EXPECT_EQ(record->normalLight.effectLevel[2], 4);
    for (const GroupBlock& group : record->groups) {
        // The braces copy function into a plain int32_t first, because EXPECT_EQ binds references,
        // as the packed-field note in the import tests says.
        EXPECT_EQ(std::int32_t{group.macros[11].function}, kFunctionStandard);
        EXPECT_EQ(group.exKeyBtnFun[4], kFunctionStandard);
        EXPECT_EQ(group.instance[2][1].enabled, 0);
        EXPECT_EQ(group.instance[2][1].modifier, 1);
        EXPECT_EQ(group.light.effectLevel[0], 4);
        EXPECT_EQ(group.buttonInfo[50], 0);
        EXPECT_EQ(group.macros[3].events[0].key, 0);
    }
    // Clamping the defaults changes nothing, so every default lies inside the ranges that clamp
    // enforces.
    auto clamped = std::make_unique<ConfigRecord>(*record);
    clamp(*clamped);
    EXPECT_TRUE(*clamped == *record);
}

// set puts one out-of-range or edge value into a record, holds checks what clamp made of it, and
// what names the case in failures.
struct ClampCase {
    const char* what;
    std::function<void(ConfigRecord&)> set;
    std::function<bool(const ConfigRecord&)> holds;
};

TEST(ConfigRecord, ClampReplacesOnlyOutOfRangeValues) {
    // Macro functions reject 31, 177 and -1 but keep 33, while extra-key functions already reject
    // 159 and keep 170, so the two use different lower bounds; every rejected function becomes
    // 160. Modifier 7 in entry 2 becomes 2, so the replacement depends on the entry's position.
    const ClampCase cases[] = {
        {"groupId 3 -> 0", [](auto& r) { r.groupId = 3; }, [](auto& r) { return r.groupId == 0; }},
        {"groupId 2 stays", [](auto& r) { r.groupId = 2; }, [](auto& r) { return r.groupId == 2; }},
        {"osdEnabled 2 -> 1", [](auto& r) { r.osdEnabled = 2; }, [](auto& r) { return r.osdEnabled == 1; }},
        {"keyboardMode 2 -> 0", [](auto& r) { r.keyboardMode = 2; }, [](auto& r) { return r.keyboardMode == 0; }},
        {"function 31 -> 160", [](auto& r) { r.groups[1].macros[4].function = 31; },
         [](auto& r) { return r.groups[1].macros[4].function == 160; }},
        {"function 177 -> 160", [](auto& r) { r.groups[1].macros[4].function = 177; },
         [](auto& r) { return r.groups[1].macros[4].function == 160; }},
        {"function -1 -> 160", [](auto& r) { r.groups[2].macros[0].function = -1; },
         [](auto& r) { return r.groups[2].macros[0].function == 160; }},
        {"function 33 stays", [](auto& r) { r.groups[0].macros[0].function = 33; },
         [](auto& r) { return r.groups[0].macros[0].function == 33; }},
        {"exKeyBtnFun 159 -> 160", [](auto& r) { r.groups[0].exKeyBtnFun[0] = 159; },
         [](auto& r) { return r.groups[0].exKeyBtnFun[0] == 160; }},
        {"exKeyBtnFun 170 stays", [](auto& r) { r.groups[0].exKeyBtnFun[0] = 170; },
         [](auto& r) { return r.groups[0].exKeyBtnFun[0] == 170; }},
        {"exKeyBtnFun 177 -> 160", [](auto& r) { r.groups[0].exKeyBtnFun[0] = 177; },
         [](auto& r) { return r.groups[0].exKeyBtnFun[0] == 160; }},
        {"modifier 3 stays", [](auto& r) { r.groups[0].instance[1][0].modifier = 3; },
         [](auto& r) { return r.groups[0].instance[1][0].modifier == 3; }},
        {"modifier 7 in entry 2 -> 2", [](auto& r) { r.groups[0].instance[1][2].modifier = 7; },
         [](auto& r) { return r.groups[0].instance[1][2].modifier == 2; }},
        {"enabled 2 -> 0", [](auto& r) { r.groups[2].instance[0][0].enabled = 2; },
         [](auto& r) { return r.groups[2].instance[0][0].enabled == 0; }},
        {"effectLevel 0 -> 4", [](auto& r) { r.groups[1].light.effectLevel[1] = 0; },
         [](auto& r) { return r.groups[1].light.effectLevel[1] == 4; }},
        {"effectLevel 5 -> 4", [](auto& r) { r.normalLight.effectLevel[2] = 5; },
         [](auto& r) { return r.normalLight.effectLevel[2] == 4; }},
        {"effectEnabled 2 -> 1", [](auto& r) { r.normalLight.effectEnabled = 2; },
         [](auto& r) { return r.normalLight.effectEnabled == 1; }},
        {"effectMode 9 -> 0", [](auto& r) { r.groups[0].light.effectMode = 9; },
         [](auto& r) { return r.groups[0].light.effectMode == 0; }},
        {"effectMode 4 stays", [](auto& r) { r.normalLight.effectMode = 4; },
         [](auto& r) { return r.normalLight.effectMode == 4; }},
        {"customIndex 7 -> 0", [](auto& r) { r.normalLight.customIndex = 7; },
         [](auto& r) { return r.normalLight.customIndex == 0; }},
        {"customIndex 1 stays", [](auto& r) { r.groups[2].light.customIndex = 1; },
         [](auto& r) { return r.groups[2].light.customIndex == 1; }},
        {"customLevel 9 -> 0", [](auto& r) { r.groups[1].light.customLevel = 9; },
         [](auto& r) { return r.groups[1].light.customLevel == 0; }},
        {"customLevel 4 stays", [](auto& r) { r.normalLight.customLevel = 4; },
         [](auto& r) { return r.normalLight.customLevel == 4; }},
    };
    for (const ClampCase& c : cases) {
        auto record = defaultRecord();
        c.set(*record);
        clamp(*record);
        EXPECT_TRUE(c.holds(*record)) << c.what;
    }
}

TEST(ConfigRecord, ActiveLightFollowsModeAndProfile) {
    auto record = defaultRecord();
    record->keyboardMode = 1;
    record->groupId = 2;
    // In keyboard mode 1 the light of the group named by groupId is used, here groups[2].light.
    EXPECT_EQ(&activeLight(*record), &record->groups[2].light);
    record->keyboardMode = 0;
    EXPECT_EQ(&activeLight(*record), &record->normalLight);
    // An unclamped record never leads outside the groups.
    record->keyboardMode = 1;
    record->groupId = 9;
    // groupId 9 is not clamped first, yet the lookup falls back to normalLight instead of indexing
    // past the groups.
    EXPECT_EQ(&activeLight(*record), &record->normalLight);
}

TEST(ConfigRecord, ChangeDetection) {
    const auto before = defaultRecord();
    auto after = std::make_unique<ConfigRecord>(*before);

    after->groups[1].exKeyBtnFun[4] = kFunctionDisabled;
    // An extra-key function change sets bit 0 of only its own group's mask, and it is not a
    // setting.
    EXPECT_EQ(groupChangeMask(*before, *after, 1), 1u);
    EXPECT_EQ(groupChangeMask(*before, *after, 0), 0u);
    EXPECT_FALSE(settingsDiffer(*before, *after));

    *after = *before;
    after->groups[2].macros[11].events[1219].delay = 1;  // past the end of the event list
    // Macro 11 shows as bit 12, since 4096 is 1 << 12. The comparison covers a slot's whole event
    // array, not only the events before the key-0 end.
    EXPECT_EQ(groupChangeMask(*before, *after, 2), 4096u);

    *after = *before;
    after->osdEnabled = 0;
    EXPECT_TRUE(settingsDiffer(*before, *after));
    // osdEnabled is a setting only, so no group's mask reports it.
    for (int g = 0; g < kGroupCount; ++g) EXPECT_EQ(groupChangeMask(*before, *after, g), 0u);

    *after = *before;
    after->groups[2].instance[0][0].enabled = 1;  // hot keys are settings, not group content
    EXPECT_TRUE(settingsDiffer(*before, *after));
    EXPECT_EQ(groupChangeMask(*before, *after, 2), 0u);
}

TEST(ConfigRecord, InstanceConflicts) {
    auto record = defaultRecord();
    GroupBlock& group = record->groups[0];
    EXPECT_FALSE(instanceConflict(group)) << "rows without enabled entries never conflict";

    // Rows are compared by the set of modifiers their enabled entries hold, whatever the order.
    // {Ctrl} against {Ctrl} conflicts, {Ctrl, Shift} against {Shift, Ctrl} conflicts, and {Ctrl,
    // Shift} against {Shift} does not.
    group.instance[0][0] = {1, 0};  // Left Ctrl
    group.instance[1][0] = {1, 0};
    EXPECT_TRUE(instanceConflict(group));

    group.instance[0][1] = {1, 1};  // Left Ctrl + Left Shift
    group.instance[1][0] = {1, 1};  // Left Shift + Left Ctrl
    group.instance[1][1] = {1, 0};
    EXPECT_TRUE(instanceConflict(group));

    group.instance[1][1] = {0, 0};
    EXPECT_FALSE(instanceConflict(group));
    // Row 0 holds modifiers 0 and 1, giving bits 0 and 1, that is 0b11.
    EXPECT_EQ(instanceMask(group, 0), 0b11);
}

TEST(ConfigRecord, MacroEventListEndsAtKeyZero) {
    auto record = defaultRecord();
    MacroSlot& slot = record->groups[0].macros[0];
    slot.events[1] = {0, 4, 1};
    // events[0].key is 0 by default, so the list is empty even though events[1] holds a key.
    EXPECT_EQ(macroEventCount(slot), 0);
    for (auto& event : slot.events) event = {0, 4, 1};
    // With every event set there is no terminator, and the count stops at kMacroEventCount.
    EXPECT_EQ(macroEventCount(slot), kMacroEventCount);
}

}  // namespace
}  // namespace zr
