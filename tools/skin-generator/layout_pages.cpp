/*
 * Builds the WindowLayout of four pages that sit inside the main window: the G-key macro page, the
 * hot-key page and the two lighting pages. Each builder starts from page(), which sets the
 * section, stem, size, Page frame and place, and then fills in its controls and ornaments. The
 * lighting pages give their positions in main-window coordinates and convert them with inPage, so
 * both pages put their card and fields at the same spot on screen.
 */
#include "tools/skin-generator/window_layout.hpp"

namespace zr::skingen::winskin {

using namespace Qt::Literals::StringLiterals;

namespace {

// The two lighting pages show their settings on one card at the same place
// of the main window, so switching between them does not move it.
constexpr QRect kLightingCardInMain{85, 126, 730, 100};
// Main-window coordinates shared by both lighting pages; each label sits 26 pixels above its
// field.
constexpr int kSettingLabelY = 144;
constexpr int kSettingFieldY = 170;
constexpr int kModeFieldX = 105;
constexpr int kLevelFieldX = 291;

// Subtracts the page's place from a main-window rectangle; with a place of (85, 126), a field at
// (105, 170) in the main window lands at (20, 44) in the page.
QRect inPage(const QRect& inMain, QPoint place) { return inMain.translated(-place); }

WindowLayout page(QString section, QString stem, QSize size, QPoint place) {
    WindowLayout layout;
    layout.section = std::move(section);
    layout.stem = std::move(stem);
    layout.size = size;
    layout.frame = FrameKind::Page;
    layout.placeInMain = place;
    return layout;
}

}  // namespace

// G1..G6, G7..G12 and G13..G17 in three columns, each key a lit badge and
// its function field; at the right a map of the keypad the G-keys lie on.
WindowLayout macroManageLayout() {
    WindowLayout layout = page(u"MACRO_MANAGE"_s, u"MacroManage"_s, {826, 344}, kMacroPagePlace);
    constexpr int kLeft = 14;
    constexpr int kTop = 22;
    constexpr int kColumnPitch = 232;
    constexpr int kRowPitch = 52;
    constexpr int kBadgeWidth = 48;
    constexpr int kFieldWidth = 166;
    constexpr int kHeight = 36;
    // G1..G6 fill column 0, G7..G12 column 1 and G13..G17 column 2, each starting from the top; G9
    // is column 1, row 2, so its badge sits at x 14 + 232 = 246, y 22 + 2 × 52 = 126.
    for (int g = 1; g <= 17; ++g) {
        const int column = g <= 6 ? 0 : g <= 12 ? 1 : 2;
        const int row = g <= 6 ? g - 1 : g <= 12 ? g - 7 : g - 13;
        const int x = kLeft + column * kColumnPitch;
        const int y = kTop + row * kRowPitch;
        const QString number = QString::number(g);
        // Only G1..G12 get a choice of functions; for G13..G17 the text offers only standard or
        // disabled.
        const QString field = g <= 12 ? u"Choose what G%1 does"_s.arg(g) : u"Standard or disabled for G%1"_s.arg(g);
        layout.controls.push_back({u"PIC_G"_s + number, {x, y, kBadgeWidth, kHeight}, ControlKind::GBadge, false,
                                   u"G%1: lit when it has a function"_s.arg(g), u"G"_s + number});
        // The field starts 6 pixels right of the badge and ends at x + 220, which leaves 12 pixels
        // before the next column.
        layout.controls.push_back({u"BUTTON_G"_s + number, {x + kBadgeWidth + 6, y, kFieldWidth, kHeight},
                                   ControlKind::DropDown, false, field, {}});
    }
    // The separators stand at x 240 and 472, inside the gaps between columns. They are 5 × 52 + 36
    // = 296 pixels tall, the height of a six-row column. The keypad map starts right of the third
    // column's fields, which end at x 698.
    layout.ornaments = {
        {OrnamentKind::Separator, {kLeft + kColumnPitch - 6, kTop, 1, 5 * kRowPitch + kHeight}},
        {OrnamentKind::Separator, {kLeft + 2 * kColumnPitch - 6, kTop, 1, 5 * kRowPitch + kHeight}},
        {OrnamentKind::KeypadMap, {708, 103, 106, 134}},
    };
    return layout;
}

// A line with the remapping hint and the on-screen display switch; below,
// on a card, the hot key of the chosen profile: the profile field, then
// three modifier slots joined by plus signs.
WindowLayout keyAssignLayout() {
    WindowLayout layout = page(u"KEY_ASSIGN_DLG"_s, u"KeyAssign"_s, {758, 80}, kKeyPagePlace);
    layout.controls = {
        {u"REFLECT_STR"_s, {10, 3, 380, 26}, ControlKind::Label, false, {}, {}},
        {u"OSD_STR"_s, {440, 3, 250, 26}, ControlKind::Label, false, {}, {}},
        {u"BTN_OSD"_s, {700, 3, 50, 26}, ControlKind::Switch, true, u"Show profile and lighting changes on screen"_s,
         {}},
        {u"BTN_MODE"_s, {12, 42, 146, 32}, ControlKind::DropDown, false, u"The profile this hot key switches to"_s, {}},
    };
    layout.ornaments.push_back({OrnamentKind::Card, {0, 35, 758, 45}});
    constexpr int kSlotLeft = 190;
    constexpr int kSlotPitch = 184;
    // Slots start at x 190, 374 and 558; each has a 22-pixel check box, then a 116-pixel choice
    // from x + 28 to x + 144.
    for (int slot = 1; slot <= 3; ++slot) {
        const int x = kSlotLeft + (slot - 1) * kSlotPitch;
        const QString number = QString::number(slot);
        layout.controls.push_back({u"BTN_CHECK_KEY_"_s + number, {x, 47, 22, 22}, ControlKind::CheckBox, true,
                                   u"Use modifier %1 in the hot key"_s.arg(slot), {}});
        layout.controls.push_back({u"BTN_KEY_CONTENT_"_s + number, {x + 28, 42, 116, 32}, ControlKind::Choice, false,
                                   u"Choose modifier %1"_s.arg(slot), {}});
        // A plus sign fills x + 148 to x + 180, just before the next slot's check box at x + 184,
        // so only the two gaps between slots get one.
        if (slot < 3) layout.ornaments.push_back({OrnamentKind::Plus, {x + 148, 42, 32, 32}});
    }
    return layout;
}

WindowLayout lightOptionLayout() {
    WindowLayout layout = page(u"LIGHT_OPTION_DLG"_s, u"LightOption"_s, {772, 104}, kLightPagePlace);
    const QPoint place = kLightPagePlace;
    layout.controls = {
        {u"MODE_STR"_s, inPage({kModeFieldX, kSettingLabelY, 166, 22}, place), ControlKind::Label, false, {}, {}},
        {u"AREA_STR"_s, inPage({kLevelFieldX, kSettingLabelY, 146, 22}, place), ControlKind::Label, false, {}, {}},
        {u"BTN_MODE"_s, inPage({kModeFieldX, kSettingFieldY, 166, 32}, place), ControlKind::DropDown, false,
         u"Choose the custom pattern"_s, {}},
        {u"BTN_RECORD"_s, inPage({655, kSettingFieldY, 140, 32}, place), ControlKind::Record, true,
         u"Click keys on the picture to switch them on or off"_s, {}},
        {u"BTN_LIGHT"_s, inPage({kLevelFieldX, kSettingFieldY, 146, 32}, place), ControlKind::DropDown, false,
         u"Brightness of the pattern"_s, {}},
    };
    // The card comes from the shared main-window rectangle; the light strip runs 160 pixels from
    // main x 467 to 627, stopping short of the record button at 655.
    layout.ornaments = {{OrnamentKind::Card, inPage(kLightingCardInMain, place)},
                        {OrnamentKind::LightStrip, inPage({467, kSettingFieldY + 12, 160, 8}, place)}};
    return layout;
}

WindowLayout demoOptionLayout() {
    // Uses the same card, labels and fields as the custom lighting page but has no record button,
    // so its light strip is 320 pixels wide.
    WindowLayout layout = page(u"DEMO_OPTION_DLG"_s, u"DemoOption"_s, {730, 106}, kDemoPagePlace);
    const QPoint place = kDemoPagePlace;
    layout.controls = {
        {u"MODE_STR"_s, inPage({kModeFieldX, kSettingLabelY, 166, 22}, place), ControlKind::Label, false, {}, {}},
        {u"LIGHT_STR"_s, inPage({kLevelFieldX, kSettingLabelY, 146, 22}, place), ControlKind::Label, false, {}, {}},
        {u"BTN_MODE"_s, inPage({kModeFieldX, kSettingFieldY, 166, 32}, place), ControlKind::DropDown, false,
         u"Choose the lighting effect"_s, {}},
        {u"BTN_LIGHT"_s, inPage({kLevelFieldX, kSettingFieldY, 146, 32}, place), ControlKind::DropDown, false,
         u"Brightness of the effect"_s, {}},
    };
    layout.ornaments = {{OrnamentKind::Card, inPage(kLightingCardInMain, place)},
                        {OrnamentKind::LightStrip, inPage({467, kSettingFieldY + 12, 320, 8}, place)}};
    return layout;
}

}  // namespace zr::skingen::winskin
