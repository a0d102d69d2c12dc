/*
 * Converts lighting between the record and the keyboard's seven-byte form.
 */
#include "hid/light_fields.hpp"

namespace zr {

LightFields encodeLightFields(const LightBlock& light) {
    LightFields fields{};
    // The mode is still stored in its own byte, so it survives a disabled effect.
    fields.effect = light.effectEnabled != 0 ? light.effectMode : kCustomPatternEffect;
    fields.effectMode = light.effectMode;
    for (int i = 0; i < 3; ++i) fields.effectLevel[i] = light.effectLevel[i];
    fields.customLevel = light.customLevel;
    fields.customIndex = light.customIndex;
    return fields;
}

void decodeLightFields(const LightFields& fields, LightBlock& light) {
    // Any effect byte above 4, not only 5, reads as custom pattern mode.
    if (fields.effect <= 4) {
        light.effectEnabled = 1;
        light.effectMode = fields.effect;
    } else {
        light.effectEnabled = 0;
        light.effectMode = fields.effectMode;
    }
    for (int i = 0; i < 3; ++i) light.effectLevel[i] = fields.effectLevel[i];
    light.customLevel = fields.customLevel;
    light.customIndex = fields.customIndex;
}

}  // namespace zr
