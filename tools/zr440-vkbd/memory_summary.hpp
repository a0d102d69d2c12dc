#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zr::vkbd {

// A few readable lines on what the keyboard's memory holds: mode and
// profile, and per profile the remapped keys, the macro keys and the lighting.
std::string summarizeMemory(std::span<const std::uint8_t> memory);

}  // namespace zr::vkbd
