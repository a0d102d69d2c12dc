#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

// The one description of every skinned window: its size and shape, the
// controls with their rectangles, and the ornaments between them. The
// pictures are painted from it and the button document is written from it,
// so a rectangle in "Buttons.xml" always falls on the control drawn there.
namespace zr::skingen::winskin {

// How a control looks; the window's own code decides how it behaves.
enum class ControlKind {
    Push,        // plate whose caption the program paints into the backgrounds
    Tab,         // page button of the main window
    Segment,     // profile button of the main window
    ModeLamp,    // mode button: a lamp at the left, the caption beside it
    HelpIcon,
    MinimiseIcon,
    CloseIcon,
    DropDown,    // field with a chevron; the program writes its text (margin 20)
    Choice,      // centred drop-down field, no marker
    CheckBox,    // toggle: empty box at rest, ticked box when checked
    Switch,      // toggle: off at rest, on when checked
    Radio,       // ring at rest, filled when chosen
    Record,      // toggle: record mark at rest, stop mark while recording
    Label,       // text the program writes; no picture of its own
    GBadge,      // the G-key's badge: unlit at rest, lit when assigned
    NameField,   // text field with a pen mark
    KeyCap,      // the key chosen in the switch-key box
    ValueField,  // the delay value of the delay popup
    SpinUp,
    SpinDown,
    ListArea,    // the event list; a frame around the list window
};

struct Control {
    QString key;
    QRect rect;
    ControlKind kind = ControlKind::Push;
    bool toggle = false;
    QString tooltip;
    QString legend;  // text that belongs to the picture itself (the G badges)
};

// Pieces of the picture that are not controls.
enum class OrnamentKind {
    ContentPanel,  // the recessed area of the main window the pages sit on
    Card,          // a raised group of controls
    HeaderStrip,   // the column titles above the event list
    Separator,
    Plus,          // between the modifier slots of a hot key
    ProgressWell,  // the slot the progress picture is placed in
    KeypadMap,     // where the G-keys lie on the keypad
    LightStrip,    // a glowing strip of light
    Wordmark,
};

struct Ornament {
    OrnamentKind kind;
    QRect rect;
};

enum class FrameKind {
    Main,     // the main window: shaped, with a title bar and a foot bar
    Dialog,   // popup boxes: shaped, with a header band
    Page,     // child pages: the main window's content panel shows through
    Popup,    // small popups without header
    Progress, // the progress bar picture
};

// One section of the skin document.
struct WindowLayout {
    QString section;
    QString stem;  // picture files are named stem + "_Normal.jpg" and so on
    QSize size;
    FrameKind frame = FrameKind::Dialog;
    QPoint placeInMain;  // pages: where the main window shows them
    std::vector<Control> controls;
    std::vector<Ornament> ornaments;

    QRect rect() const { return {QPoint(0, 0), size}; }
};

// The main window; the places of its pages and of the keyboard picture.
WindowLayout mainWindowLayout();
inline constexpr QPoint kMacroPagePlace{37, 106};
inline constexpr QPoint kKeyboardOnKeyPage{63, 156};
inline constexpr QPoint kKeyboardOnLightPages{64, 236};
inline constexpr QPoint kKeyPagePlace{71, 371};
inline constexpr QPoint kLightPagePlace{64, 126};
inline constexpr QPoint kDemoPagePlace{85, 124};
// The recessed area behind the pages, in main-window coordinates.
QRect mainContentPanel();

WindowLayout macroManageLayout();
WindowLayout keyAssignLayout();
WindowLayout lightOptionLayout();
WindowLayout demoOptionLayout();
WindowLayout macroEditLayout();
WindowLayout macroDelayEditLayout();
WindowLayout switchKeyLayout();
WindowLayout loadReadLayout();
WindowLayout loadFinishLayout();
WindowLayout loadingLayout();
WindowLayout autoProfileLayout();
// The progress picture of the loading box, placed at kProgressPlace in it.
WindowLayout progressLayout();
inline constexpr QPoint kProgressPlace{15, 100};
inline constexpr QSize kProgressBar{416, 46};

}  // namespace zr::skingen::winskin
