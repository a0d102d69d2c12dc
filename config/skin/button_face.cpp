/*
 * Maps a button's state flags to the picture and text colour it shows.
 */
#include "config/skin/button_face.hpp"

namespace zr::skin {

ButtonFace ChooseFace(const ButtonState& s) {
    using P = ButtonPicture;
    using C = TextColour;
    if (s.toggle) {
        if (s.disabled) return {P::Disabled, C::Disabled};
        if (s.checked) return {P::Pressed, C::Hovered};
        return {P::Normal, C::AtRest};
    }
    // Inverted hover swaps the pictures: the hover picture shows at rest, and the normal picture
    // shows while the button is hovered, checked or pressed.
    if (s.hoverInverted) {
        if (s.hover || s.checked || s.pressed) return {P::Normal, C::AtRest};
        if (!s.disabled) return {P::Hover, C::Hovered};
        return {P::Disabled, C::Disabled};
    }
    // Checked is tested before pressed, so a checked button keeps the at-rest colour even while it
    // is held down.
    if (s.checked) return {P::Pressed, C::AtRest};
    if (s.pressed) return {P::Pressed, C::Hovered};
    if (s.hover) return {P::Hover, C::Hovered};
    if (s.disabled) return {P::Disabled, C::Disabled};
    return {P::Normal, C::AtRest};
}

}  // namespace zr::skin
