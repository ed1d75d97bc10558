#pragma once

#include <string_view>
#include <vector>

#include "engine/gfx/ui_painter.h"
#include "engine/input/look_pad.h"
#include "engine/input/touch_button.h"
#include "engine/input/touch_screen.h"
#include "engine/input/virtual_stick.h"

namespace eng {

// The phone's on-screen controls, sized in millimetres for thumbs: the movement stick at the
// bottom left with the two run buttons above it, fire at the bottom right with the other action
// buttons round it, and the look pad behind them over the right half. Every button is at least
// 9 mm across at the screen's density.
class TouchLayout {
  public:
    static constexpr float kMinimumButtonMm = 9.0f;

    // Adds the controls to the touch screen: buttons first so they win over the look pad.
    explicit TouchLayout(TouchScreen& screen);

    // Places everything for a screen of that size in pixels.
    void Arrange(Vec2 screenSize, float pixelsPerMm);
    // The density to lay out with: the display's when it is known (dpi > 0, converted to drawable
    // pixels), else a phone's 400 dpi at the 720 pixel reference height.
    static float PixelsPerMm(float displayDpi, float drawablePerWindowPixel, float drawableHeight);

    // On the stick or a button: what a mouse pointer may operate too (the look pad is for fingers;
    // the mouse looks with the pointer captured).
    bool OnControl(Vec2 point) const;
    void Paint(UiPainter& painter) const;

    const VirtualStick& stick() const { return *stick_; }
    // The button bound to that name, or null.
    const TouchButton* Button(std::string_view name) const;

  private:
    std::vector<TouchButton*> buttons_;  // in the order of the layout's button table
    VirtualStick* stick_;
    LookPad* look_;
    float pixelsPerMm_ = 1.0f;
};

}  // namespace eng
