/*
 * Describes the main window as a WindowLayout. It gives the window's section and file stem, its
 * 900 × 524 size and main frame, and each control with its rectangle, kind and tooltip. It also
 * places the wordmark and content-panel ornaments.
 */
#include "tools/skin-generator/window_layout.hpp"

namespace zr::skingen::winskin {

using namespace Qt::Literals::StringLiterals;

// Spans 24 to 876 across the 900-pixel window, leaving equal margins on both sides. Downward it
// runs from 102 to 456, between the tabs, which end at 96, and the foot buttons, which start at
// 472.
QRect mainContentPanel() { return {24, 102, 852, 354}; }

// A title bar with the maker's mark, the profiles and the window buttons; a
// row of page tabs with the mode switch beside them; the content panel the
// pages sit on; a foot bar with the file commands left and the dialog
// commands right.
WindowLayout mainWindowLayout() {
    WindowLayout main;
    main.section = u"MAIN"_s;
    main.stem = u"Main"_s;
    main.size = {900, 524};
    main.frame = FrameKind::Main;
    // Neighbouring buttons step by their width plus 4 pixels. The tabs are 150 wide at 37, 191,
    // 345 and 499; the profiles are 104 wide at 290, 398 and 506; the window icons are 30 wide at
    // 782, 816 and 850.
    main.controls = {
        {u"BUTTON_HELP"_s, {782, 10, 30, 26}, ControlKind::HelpIcon, false, u"Open the help"_s, {}},
        {u"BUTTON_MIN"_s, {816, 10, 30, 26}, ControlKind::MinimiseIcon, false, u"Minimise"_s, {}},
        {u"BUTTON_CLOSE"_s, {850, 10, 30, 26}, ControlKind::CloseIcon, false, u"Close without saving"_s, {}},
        {u"PROFILE_1"_s, {290, 9, 104, 30}, ControlKind::Segment, false, u"Edit profile 1"_s, {}},
        {u"PROFILE_2"_s, {398, 9, 104, 30}, ControlKind::Segment, false, u"Edit profile 2"_s, {}},
        {u"PROFILE_3"_s, {506, 9, 104, 30}, ControlKind::Segment, false, u"Edit profile 3"_s, {}},
        {u"BUTTON_MACRO"_s, {37, 56, 150, 40}, ControlKind::Tab, false, u"Give the G-keys their functions"_s, {}},
        {u"BUTTON_ASSIGN"_s, {191, 56, 150, 40}, ControlKind::Tab, false, u"Remap keys and set profile hot keys"_s, {}},
        {u"BUTTON_LIGHT"_s, {345, 56, 150, 40}, ControlKind::Tab, false, u"Paint your own light patterns"_s, {}},
        {u"BUTTON_DEMO"_s, {499, 56, 150, 40}, ControlKind::Tab, false, u"Choose a lighting effect"_s, {}},
        {u"BUTTON_NORMAL"_s, {680, 62, 96, 30}, ControlKind::ModeLamp, false, u"Normal mode"_s, {}},
        {u"BUTTON_GAME"_s, {780, 62, 96, 30}, ControlKind::ModeLamp, false,
         u"Game mode: G-keys and remapped keys work"_s, {}},
        {u"BUTTON_IMPORT"_s, {24, 472, 100, 34}, ControlKind::Push, false, u"Open a configuration file"_s, {}},
        {u"BUTTON_EXPORT"_s, {130, 472, 100, 34}, ControlKind::Push, false, u"Save the configuration to a file"_s, {}},
        {u"BUTTON_LOAD"_s, {236, 472, 160, 34}, ControlKind::Push, false, u"Read the settings stored in the keyboard"_s,
         {}},
        {u"BUTTON_RESET"_s, {468, 472, 96, 34}, ControlKind::Push, false, u"Back to the default settings"_s, {}},
        {u"BUTTON_APPLY"_s, {576, 472, 96, 34}, ControlKind::Push, false, u"Send the settings to the keyboard"_s, {}},
        {u"BUTTON_OK"_s, {678, 472, 96, 34}, ControlKind::Push, false, u"Send the settings and close"_s, {}},
        {u"BUTTON_CANCEL"_s, {780, 472, 96, 34}, ControlKind::Push, false, u"Close without saving"_s, {}},
    };
    // The panel ornament takes its rectangle from mainContentPanel, so that rectangle is defined
    // in one place.
    main.ornaments = {
        {OrnamentKind::Wordmark, {28, 12, 104, 24}},
        {OrnamentKind::ContentPanel, mainContentPanel()},
    };
    return main;
}

}  // namespace zr::skingen::winskin
