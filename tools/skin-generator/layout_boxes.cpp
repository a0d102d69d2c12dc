#include "tools/skin-generator/window_layout.hpp"

namespace zr::skingen::winskin {

using namespace Qt::Literals::StringLiterals;

namespace {

// The message and loading boxes share one frame, so the box keeps its shape
// when it switches from loading to showing its message.
constexpr QSize kBoxSize{446, 196};

WindowLayout box(QString section, QString stem, QSize size) {
    WindowLayout layout;
    layout.section = std::move(section);
    layout.stem = std::move(stem);
    layout.size = size;
    layout.frame = FrameKind::Dialog;
    return layout;
}

}  // namespace

// Under the key, room for a note on where the keys come from when they
// reach the dialog only while it has the focus.
WindowLayout switchKeyLayout() {
    WindowLayout layout = box(u"SWITCH_KEY_DLG"_s, u"SwitchKey"_s, {360, 256});
    layout.controls = {
        {u"STR_SWITCH_KEY"_s, {20, 50, 320, 24}, ControlKind::Label, false, {}, {}},
        {u"BUTTON_SWITCH_KEY"_s, {105, 80, 150, 62}, ControlKind::KeyCap, false, u"The key that will be sent"_s, {}},
        {u"STR_CAPTURE_NOTE"_s, {20, 148, 320, 44}, ControlKind::Label, false, {}, {}},
        {u"BUTTON_RESET"_s, {20, 206, 86, 32}, ControlKind::Push, false, u"Back to the key's own code"_s, {}},
        {u"BUTTON_OK"_s, {160, 206, 86, 32}, ControlKind::Push, false, u"Use this key"_s, {}},
        {u"BUTTON_CANCEL"_s, {254, 206, 86, 32}, ControlKind::Push, false, u"Keep the key as it was"_s, {}},
    };
    layout.ornaments = {{OrnamentKind::Separator, {20, 196, 320, 1}}};
    return layout;
}

WindowLayout loadReadLayout() {
    WindowLayout layout = box(u"LOAD_READ_DLG"_s, u"LoadRead"_s, {446, 190});
    layout.controls = {
        {u"STR_PROMPT"_s, {24, 54, 398, 66}, ControlKind::Label, false, {}, {}},
        {u"BUTTON_OK"_s, {234, 140, 92, 32}, ControlKind::Push, false, u"Read the keyboard's settings"_s, {}},
        {u"BUTTON_CANCEL"_s, {332, 140, 92, 32}, ControlKind::Push, false, u"Keep the settings shown"_s, {}},
    };
    layout.ornaments = {{OrnamentKind::Separator, {24, 130, 398, 1}}};
    return layout;
}

// The message state: the message centred, OK below it. The loading state
// writes its text just above the progress picture, whose slot only the
// loading background shows.
WindowLayout loadFinishLayout() {
    WindowLayout layout = box(u"LOAD_FINISH_DLG"_s, u"LoadFinish"_s, kBoxSize);
    layout.controls = {
        {u"STR_PROMPT"_s, {24, 52, 398, 80}, ControlKind::Label, false, {}, {}},
        {u"STR_LOAD_PROMPT"_s, {kProgressPlace.x() + 2, 62, kProgressBar.width() - 4, 32}, ControlKind::Label, false,
         {}, {}},
        {u"STR_SWITCH_KEY"_s, {24, 52, 398, 80}, ControlKind::Label, false, {}, {}},
        {u"BUTTON_OK"_s, {177, 148, 92, 32}, ControlKind::Push, false, u"Close this message"_s, {}},
    };
    return layout;
}

WindowLayout loadingLayout() {
    WindowLayout layout = box(u"LOADING_DLG"_s, u"Loading"_s, kBoxSize);
    layout.ornaments = {
        {OrnamentKind::ProgressWell, QRect(kProgressPlace, kProgressBar).adjusted(-2, -2, 2, 2)},
    };
    return layout;
}

// The rules on the left with the chosen rule's commands below them, the
// applications running now on the right with Add below them; the profile of
// every other application across the foot.
WindowLayout autoProfileLayout() {
    WindowLayout layout = box(u"AUTO_PROFILE_DLG"_s, u"AutoProfile"_s, {520, 440});
    layout.controls = {
        {u"STR_TITLE"_s, {120, 9, 300, 22}, ControlKind::Label, false, {}, {}},
        {u"STR_RULES"_s, {20, 50, 300, 24}, ControlKind::Label, false, {}, {}},
        {u"STR_RUNNING"_s, {336, 50, 164, 24}, ControlKind::Label, false, {}, {}},
        {u"LIST_RULES"_s, {20, 78, 300, 218}, ControlKind::ListArea, false, {}, {}},
        {u"LIST_RUNNING"_s, {336, 78, 164, 218}, ControlKind::ListArea, false, {}, {}},
        {u"BUTTON_PROFILE"_s, {20, 306, 150, 30}, ControlKind::DropDown, false, u"The profile of the chosen application"_s,
         {}},
        {u"BUTTON_REMOVE"_s, {230, 306, 90, 30}, ControlKind::Push, false, u"Remove the chosen application's rule"_s, {}},
        {u"BUTTON_ADD"_s, {336, 306, 164, 30}, ControlKind::Push, false, u"Give the chosen program a profile"_s, {}},
        {u"STR_OTHER"_s, {20, 348, 190, 30}, ControlKind::Label, false, {}, {}},
        {u"BUTTON_OTHER"_s, {210, 348, 220, 30}, ControlKind::DropDown, false,
         u"The profile when no rule names the application in front"_s, {}},
        {u"BUTTON_CLOSE"_s, {410, 398, 90, 30}, ControlKind::Push, false, u"Close this window"_s, {}},
    };
    layout.ornaments = {{OrnamentKind::Separator, {20, 388, 480, 1}}};
    return layout;
}

WindowLayout progressLayout() {
    WindowLayout layout;
    layout.section = u"PROGRESS_PIC"_s;
    layout.stem = u"Progress"_s;
    layout.size = kProgressBar;
    layout.frame = FrameKind::Progress;
    return layout;
}

}  // namespace zr::skingen::winskin
