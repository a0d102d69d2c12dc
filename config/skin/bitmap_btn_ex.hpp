#pragma once

#include "config/skin/bitmap_btn.hpp"

#include <algorithm>

namespace zr::skin {

// The constant alpha of the light overlay for a light level of 0..100: at
// most 170 of 255, so a fully lit key still shows some of its unlit picture.
constexpr int OverlayAlpha(int lightLevel) { return std::clamp(lightLevel, 0, 100) * 170 / 100; }

// Adds the lit picture to `canvas` (32-bit RGB) the way the platform blends
// a picture whose own alpha is 0 with constant alpha `alpha` (0..255): each
// channel gains lit × alpha / 255, up to 255. The light never darkens.
void AddLight(QImage& canvas, const QImage& lit, int alpha);

// Makes `out` the part `area` of `base` with the same light added from the
// same part of `lit`, both pictures of one size. `out` keeps its storage
// between frames of the same size, so a frame allocates nothing.
void ComposeLight(QImage& out, const QImage& base, const QImage& lit, const QRect& area, int alpha);

// A skinned button that can show a light over itself: its lit picture
// blended over its unlit one with the strength `lightLevel`. Used by the key
// buttons of the keyboard picture and by the lighting pages.
class CBitmapBtnEx : public CBitmapBtn {
public:
    using CBitmapBtn::CBitmapBtn;
    ~CBitmapBtnEx() override;

    // Cuts the lit and unlit pictures from the two sources at `rect`.
    void SetLightPictures(const QImage& lit, const QImage& unlit, const QRect& rect);

    // Whether the light is drawn in the present state: never with a text or
    // when checked; without `lightOnHover` while not hovered, with it only while hovered.
    bool showsLight() const;

    QImage litPicture;
    QImage unlitPicture;
    int lightLevel = 0;  // 0..100; 0 = no light
    bool lightOnHover = false;

protected:
    void DrawItem(QPainter& painter) override;
};

}  // namespace zr::skin
