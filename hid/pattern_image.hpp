/*
 * Declares conversions between a per-key custom pattern and its 64-byte image.
 */
#pragma once

#include "core/config_record.hpp"
#include "hid/memory_images.hpp"

namespace zr {

PatternImage encodePatternImage(const std::uint8_t (&pattern)[kKeyCount]);
void decodePatternImage(const PatternImage& image, std::uint8_t (&pattern)[kKeyCount]);

}  // namespace zr
