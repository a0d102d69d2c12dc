#pragma once

namespace zr::skin {

enum class ButtonPicture { Normal, Hover, Pressed, Disabled };
enum class TextColour { AtRest, Hovered, Disabled };

// What a skinned button shows in one state.
struct ButtonFace {
    ButtonPicture picture;
    TextColour colour;
    bool operator==(const ButtonFace&) const = default;
};

struct ButtonState {
    bool toggle = false;
    bool checked = false;
    bool hoverInverted = false;
    bool hover = false;
    bool pressed = false;
    bool disabled = false;
};

// The picture and the text colour of a state; the rules are tested in a
// fixed order and the first that matches decides.
ButtonFace ChooseFace(const ButtonState& state);

}  // namespace zr::skin
