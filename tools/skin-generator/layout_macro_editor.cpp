#include "tools/skin-generator/window_layout.hpp"

namespace zr::skingen::winskin {

using namespace Qt::Literals::StringLiterals;

namespace {

// The event list draws its key names 45 pixels and its delays 145 pixels
// from its left edge; the column titles above it start at the same places.
constexpr QRect kList{24, 128, 330, 250};
constexpr int kKeyColumn = 45;
constexpr int kDelayColumn = 145;

}  // namespace

// Name and record controls on top; the event list with its column titles on
// the left; the repeat modes on a card and the delete command on the right;
// a note on where the recorded keys come from below the list; the dialog
// commands along the foot.
WindowLayout macroEditLayout() {
    WindowLayout layout;
    layout.section = u"MACRO_EDIT_DLG"_s;
    layout.stem = u"MacroEdit"_s;
    layout.size = {560, 484};
    layout.frame = FrameKind::Dialog;
    layout.controls = {
        {u"BUTTON_NAME"_s, {24, 56, 200, 32}, ControlKind::NameField, false, u"Rename the macro"_s, {}},
        {u"BUTTON_RECORD"_s, {236, 56, 118, 32}, ControlKind::Record, true, u"Start or stop recording keystrokes"_s,
         {}},
        {u"BUTTON_CHECK_TIME"_s, {376, 61, 22, 22}, ControlKind::CheckBox, true,
         u"Record the pauses between keystrokes"_s, {}},
        {u"STR_CHECK_TIME"_s, {404, 56, 132, 32}, ControlKind::Label, false, {}, {}},
        {u"STR_KEY"_s, {kList.left() + kKeyColumn, 100, kDelayColumn - kKeyColumn - 4, 24}, ControlKind::Label, false,
         {}, {}},
        {u"STR_DELAY_TIME"_s, {kList.left() + kDelayColumn, 100, kList.width() - kDelayColumn - 4, 24},
         ControlKind::Label, false, {}, {}},
        {u"LIST_MACRO"_s, kList, ControlKind::ListArea, false, {}, {}},
        {u"BUTTON_CHECK_ONE_TIME"_s, {386, 122, 22, 22}, ControlKind::Radio, false, u"Play the macro once per press"_s,
         {}},
        {u"STR_CHECK_ONE_TIME"_s, {414, 117, 116, 32}, ControlKind::Label, false, {}, {}},
        {u"BUTTON_CHECK_PRESS_RUN"_s, {386, 162, 22, 22}, ControlKind::Radio, false,
         u"Repeat the macro while the key is held"_s, {}},
        {u"STR_CHECK_PRESS_RUN"_s, {414, 157, 116, 32}, ControlKind::Label, false, {}, {}},
        {u"BUTTON_CHECK_CLICK_RUN"_s, {386, 202, 22, 22}, ControlKind::Radio, false,
         u"One press starts the macro and the next stops it"_s, {}},
        {u"STR_CHECK_CLICK_RUN"_s, {414, 197, 116, 32}, ControlKind::Label, false, {}, {}},
        {u"BUTTON_DELETE"_s, {376, 346, 160, 32}, ControlKind::Push, false,
         u"Delete the chosen keystroke with its partner"_s, {}},
        {u"STR_CAPTURE_NOTE"_s, {24, 384, 512, 40}, ControlKind::Label, false, {}, {}},
        {u"BUTTON_RESET"_s, {24, 438, 90, 32}, ControlKind::Push, false, u"Clear the whole macro"_s, {}},
        {u"BUTTON_APPLY"_s, {250, 438, 90, 32}, ControlKind::Push, false, u"Apply"_s, {}},
        {u"BUTTON_OK"_s, {348, 438, 90, 32}, ControlKind::Push, false, u"Keep the macro and close"_s, {}},
        {u"BUTTON_CANCEL"_s, {446, 438, 90, 32}, ControlKind::Push, false, u"Close without keeping changes"_s, {}},
    };
    layout.ornaments = {
        {OrnamentKind::HeaderStrip, {kList.left(), 100, kList.width(), 26}},
        {OrnamentKind::Card, {372, 106, 164, 134}},
        {OrnamentKind::Separator, {24, 428, 512, 1}},
    };
    return layout;
}

// The delay value with its up and down arrows.
WindowLayout macroDelayEditLayout() {
    WindowLayout layout;
    layout.section = u"MACRO_DELAY_EDIT"_s;
    layout.stem = u"MacroDelayEdit"_s;
    layout.size = {126, 34};
    layout.frame = FrameKind::Popup;
    layout.controls = {
        {u"BUTTON_EDIT"_s, {3, 3, 94, 28}, ControlKind::ValueField, false, u"Pause after this keystroke in ms"_s, {}},
        {u"BUTTON_UP"_s, {99, 3, 24, 14}, ControlKind::SpinUp, false, u"10 ms longer"_s, {}},
        {u"BUTTON_DOWN"_s, {99, 17, 24, 14}, ControlKind::SpinDown, false, u"10 ms shorter"_s, {}},
    };
    return layout;
}

}  // namespace zr::skingen::winskin
