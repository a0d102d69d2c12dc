/*
 * Fixed tables of the display's picture file names, one per state shown: profile, mode, macro key,
 * lighting effect, custom pattern and its recording, and brightness step.
 */
#pragma once

#include <array>
#include <string_view>

// The pictures of the on-screen display, by the file names under "OSD\"
// that the device service sends and the display program shows.
namespace zr::pictures {

inline constexpr std::array<std::string_view, 3> kProfile = {"Profile_1.png", "Profile_2.png", "Profile_3.png"};
inline constexpr std::array<std::string_view, 2> kMode = {"Normal_mode.png", "Gamming_mode.png"};
// Index i names macro key G(i+1), so index 11 is Macro-G12.png.
inline constexpr std::array<std::string_view, 12> kMacro = {
    "Macro-G1.png", "Macro-G2.png", "Macro-G3.png", "Macro-G4.png",  "Macro-G5.png",  "Macro-G6.png",
    "Macro-G7.png", "Macro-G8.png", "Macro-G9.png", "Macro-G10.png", "Macro-G11.png", "Macro-G12.png"};
inline constexpr std::array<std::string_view, 5> kEffect = {"Led_Mode_Default.png", "Led_Mode_SINGLE_LIGHT.png",
                                                            "Led_Mode_SINGLE_BLACK.png", "Led_Mode_PULSE.png",
                                                            "Led_Mode_MARQUEE.png"};
inline constexpr std::array<std::string_view, 2> kCustom = {"Led_Mode_CM1.png", "Led_Mode_CM2.png"};
inline constexpr std::array<std::string_view, 2> kRecord = {"Led_Mode_CM1_Record.png", "Led_Mode_CM2_Record.png"};
// Five brightness pictures, from index 0 for 0% to index 4 for 100%, one step per 25%.
inline constexpr std::array<std::string_view, 5> kLevel = {"Led_0%.png", "Led_25%.png", "Led_50%.png", "Led_75%.png",
                                                           "Led_100%.png"};
// One picture, not one per custom pattern.
inline constexpr std::string_view kRecordStop = "Led_Mode_CM_RecordStop.png";

}  // namespace zr::pictures
