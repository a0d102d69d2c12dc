/*
 * Checks, one parameterised case per rule, how ChooseFace turns a button's state flags into a
 * picture and a text colour. Each case carries a name, and the name generator at the end of the
 * suite uses it as the test name, so a failing case reports which precedence broke.
 */
#include "config/skin/button_face.hpp"

#include <gtest/gtest.h>

namespace zr::skin {
namespace {

using P = ButtonPicture;
using C = TextColour;

// One table row; its name becomes the test name, so it must be unique and made only of letters,
// digits and underscores, as gtest requires.
struct FaceCase {
    const char* name;
    ButtonState state;
    ButtonFace face;
};

// Read together, the cases give this order. A toggle shows Disabled when disabled, even if
// checked; when checked it shows Pressed; otherwise it stays Normal whatever the mouse does, and
// toggle outranks hoverInverted. With hoverInverted, hover, checked or pressed gives Normal, and
// then disabled gives Disabled, and otherwise Hover. For a plain button, checked beats pressed and
// disabled, pressed beats hover, and hover beats disabled.
class ChooseFaceTest : public ::testing::TestWithParam<FaceCase> {};

// Compares picture and colour separately, so a failure names the field that differs.
TEST_P(ChooseFaceTest, PictureAndTextColour) {
    const ButtonFace face = ChooseFace(GetParam().state);
    EXPECT_EQ(face.picture, GetParam().face.picture);
    EXPECT_EQ(face.colour, GetParam().face.colour);
}

// Fields: toggle, checked, hoverInverted, hover, pressed, disabled.
INSTANTIATE_TEST_SUITE_P(
    States, ChooseFaceTest,
    ::testing::Values(
        FaceCase{"ToggleDisabledEvenWhenChecked", {true, true, false, false, false, true}, {P::Disabled, C::Disabled}},
        FaceCase{"ToggleChecked", {true, true, false, true, true, false}, {P::Pressed, C::Hovered}},
        FaceCase{"ToggleHoveredAndPressedStaysNormal", {true, false, false, true, true, false}, {P::Normal, C::AtRest}},
        FaceCase{"ToggleBeatsHoverInverted", {true, false, true, false, false, false}, {P::Normal, C::AtRest}},
        FaceCase{"InvertedHovered", {false, false, true, true, false, false}, {P::Normal, C::AtRest}},
        FaceCase{"InvertedChecked", {false, true, true, false, false, true}, {P::Normal, C::AtRest}},
        FaceCase{"InvertedPressed", {false, false, true, false, true, false}, {P::Normal, C::AtRest}},
        FaceCase{"InvertedAtRest", {false, false, true, false, false, false}, {P::Hover, C::Hovered}},
        FaceCase{"InvertedDisabled", {false, false, true, false, false, true}, {P::Disabled, C::Disabled}},
        FaceCase{"CheckedPushButton", {false, true, false, false, false, false}, {P::Pressed, C::AtRest}},
        FaceCase{"CheckedBeatsPressedAndDisabled", {false, true, false, true, true, true}, {P::Pressed, C::AtRest}},
        FaceCase{"Pressed", {false, false, false, true, true, false}, {P::Pressed, C::Hovered}},
        FaceCase{"Hovered", {false, false, false, true, false, false}, {P::Hover, C::Hovered}},
        FaceCase{"HoveredBeatsDisabled", {false, false, false, true, false, true}, {P::Hover, C::Hovered}},
        FaceCase{"Disabled", {false, false, false, false, false, true}, {P::Disabled, C::Disabled}},
        FaceCase{"AtRest", {false, false, false, false, false, false}, {P::Normal, C::AtRest}}),
    [](const ::testing::TestParamInfo<FaceCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace zr::skin
