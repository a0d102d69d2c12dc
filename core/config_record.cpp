/*
 * Fills, repairs and compares the packed ConfigRecord. setDefaults gives a known starting state,
 * and clamp pulls each checked field back into range after a file is read. settingsDiffer covers
 * the global settings and hot-key rows, groupChangeMask covers each group's other blocks, and
 * operator== compares every byte.
 */
#include "core/config_record.hpp"

#include "core/bytes.hpp"

#include <cstring>

namespace zr {
namespace {

void setLightDefaults(LightBlock& light) {
    light.effectEnabled = 1;
    for (auto& level : light.effectLevel) level = 4;
}

void clampLight(LightBlock& light) {
    if (light.effectEnabled > 1) light.effectEnabled = 1;
    for (auto& level : light.effectLevel) {
        // A level of 0 is treated as invalid and becomes the default 4, the same as any value
        // above 4.
        if (level == 0 || level > 4) level = 4;
    }
    // The keyboard knows two patterns, five effects and five pattern levels;
    // anything else from a file would reach it as it is.
    if (light.customIndex > 1) light.customIndex = 0;
    if (light.customLevel > 4) light.customLevel = 0;
    if (light.effectMode > 4) light.effectMode = 0;
}

void clampGroup(GroupBlock& group) {
    for (auto& row : group.instance) {
        for (int j = 0; j < kInstanceEntries; ++j) {
            if (row[j].enabled > 1) row[j].enabled = 0;
            // An out-of-range modifier falls back to the entry's own index, which is the value
            // setDefaults gives it.
            if (row[j].modifier > 6) row[j].modifier = static_cast<std::uint8_t>(j);
        }
    }
    for (auto& slot : group.macros) {
        const std::int32_t function = slot.function;
        // Macro codes are kept within 32..176; extra-key codes, below, are kept within 160..176.
        if (function < kFunctionMacro || function > kFunctionDisabled) slot.function = kFunctionStandard;
    }
    for (auto& code : group.exKeyBtnFun) {
        if (code < kFunctionStandard || code > kFunctionDisabled) code = kFunctionStandard;
    }
    clampLight(group.light);
}

}  // namespace

void setDefaults(ConfigRecord& record) {
    // Zeroing first gives every field not set below a defined 0, including names, events and
    // reserved bytes, and the byte-wise comparisons rely on this.
    std::memset(&record, 0, sizeof record);
    record.osdEnabled = 1;
    for (auto& group : record.groups) {
        for (auto& row : group.instance) {
            // Each hot-key entry starts disabled with modifier j, so the entries of every row hold
            // modifiers 0, 1 and 2.
            for (int j = 0; j < kInstanceEntries; ++j) row[j] = {0, static_cast<std::uint8_t>(j)};
        }
        for (auto& slot : group.macros) slot.function = kFunctionStandard;
        for (auto& code : group.exKeyBtnFun) code = kFunctionStandard;
        setLightDefaults(group.light);
    }
    setLightDefaults(record.normalLight);
}

void clamp(ConfigRecord& record) {
    if (record.groupId > 2) record.groupId = 0;
    if (record.osdEnabled > 1) record.osdEnabled = 1;
    if (record.keyboardMode > 1) record.keyboardMode = 0;
    for (auto& group : record.groups) clampGroup(group);
    clampLight(record.normalLight);
}

LightBlock& activeLight(ConfigRecord& record) {
    // groupId is checked too: an unclamped record must never index outside the groups.
    if (record.keyboardMode == 1 && record.groupId < kGroupCount) return record.groups[record.groupId].light;
    return record.normalLight;
}

const LightBlock& activeLight(const ConfigRecord& record) {
    // The non-const overload only picks a block and writes nothing through it.
    return activeLight(const_cast<ConfigRecord&>(record));
}

bool settingsDiffer(const ConfigRecord& previous, const ConfigRecord& current) {
    if (previous.groupId != current.groupId || previous.osdEnabled != current.osdEnabled ||
        previous.keyboardMode != current.keyboardMode)
        return true;
    // Macros, key remaps, extra keys and group lighting are not compared here; groupChangeMask
    // reports them per group.
    if (!sameBytes(previous.normalLight, current.normalLight)) return true;
    for (int g = 0; g < kGroupCount; ++g) {
        if (!sameBytes(previous.groups[g].instance, current.groups[g].instance)) return true;
    }
    return false;
}

std::uint32_t groupChangeMask(const ConfigRecord& previous, const ConfigRecord& current, int g) {
    const GroupBlock& a = previous.groups[g];
    const GroupBlock& b = current.groups[g];
    std::uint32_t mask = 0;
    if (!sameBytes(a.buttonInfo, b.buttonInfo) || !sameBytes(a.light, b.light) ||
        !sameBytes(a.exKeyBtnFun, b.exKeyBtnFun))
        mask |= 1u;
    for (int i = 0; i < kMacroKeyCount; ++i) {
        // Example: a change to the group lighting and to macro slot 3 gives 1 | 1 << 4 = 0x11;
        // slot 11 sets bit 12, the highest bit used.
        if (!sameBytes(a.macros[i], b.macros[i])) mask |= 1u << (1 + i);
    }
    return mask;
}

std::uint8_t instanceMask(const GroupBlock& group, int row) { return instanceMask(group.instance[row]); }

std::uint8_t instanceMask(const InstanceEntry (&row)[kInstanceEntries]) {
    unsigned mask = 0;
    for (const InstanceEntry& entry : row) {
        // A modifier beyond bit 7 cannot be part of an 8-bit mask.
        if (entry.enabled == 1 && entry.modifier < 8) mask |= 1u << entry.modifier;
    }
    return static_cast<std::uint8_t>(mask);
}

bool instanceConflict(const GroupBlock& group) { return instanceConflict(group.instance); }

bool instanceConflict(const InstanceEntry (*rows)[kInstanceEntries]) {
    for (int r = 0; r < kInstanceRows; ++r) {
        for (int s = r + 1; s < kInstanceRows; ++s) {
            const std::uint8_t mask = instanceMask(rows[r]);
            // Each pair of rows is checked once; rows with no enabled modifier never conflict, not
            // even with each other.
            if (mask != 0 && mask == instanceMask(rows[s])) return true;
        }
    }
    return false;
}

int macroEventCount(const MacroSlot& slot) {
    for (int i = 0; i < kMacroEventCount; ++i) {
        // Example: if the first zero key is at index 5 the slot has 5 events; a slot with no zero
        // key has all 1220.
        if (slot.events[i].key == 0) return i;
    }
    return kMacroEventCount;
}

// Compares all bytes, including reserved bytes and the events after the terminator.
bool operator==(const ConfigRecord& a, const ConfigRecord& b) { return sameBytes(a, b); }

}  // namespace zr
