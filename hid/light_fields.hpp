#pragma once

#include "core/config_record.hpp"
#include "hid/memory_images.hpp"

namespace zr {

LightFields encodeLightFields(const LightBlock& light);
// Every field but the patterns; an effect byte above 4 means custom pattern mode.
void decodeLightFields(const LightFields& fields, LightBlock& light);

}  // namespace zr
