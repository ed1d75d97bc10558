#pragma once

#include <string_view>
#include <vector>

#include "engine/gfx/ui_painter.h"
#include "engine/input/control_settings.h"
#include "engine/input/look_pad.h"
#include "engine/input/touch_button.h"
#include "engine/input/touch_screen.h"
#include "engine/input/virtual_stick.h"
#include "engine/platform/touch_layout_profile.h"
#include "engine/ui/rect.h"

namespace eng {

// The phone's on-screen controls as the controls file plans them, sized in millimetres for
// thumbs and kept at their distance from a corner of the usable screen: the movement stick, the
// buttons with their labels and icons, and the look pad behind them over the half of the screen
// opposite the stick.
class TouchLayout {
  public:
    static constexpr float kMinimumButtonMm = 9.0f;

    // Adds the plan's controls to the touch screen: buttons first so they win over the look pad.
    TouchLayout(TouchScreen& screen, ControlSettings::Touch plan);

    // Places everything inside the usable part of the screen (pixels, bottom-left origin).
    void Arrange(const Rect& usable, float pixelsPerMm);
    // The player's arrangement over the plan; takes effect at once.
    void SetProfile(TouchLayoutProfile profile);
    const TouchLayoutProfile& profile() const { return profile_; }
    // The density to lay out with: the display's when it is known (dpi > 0, converted to drawable
    // pixels), else a phone's 400 dpi at the 720 pixel reference height.
    static float PixelsPerMm(float displayDpi, float drawablePerWindowPixel, float drawableHeight);

    // On the stick or a button: what a mouse pointer may operate too (the look pad is for fingers;
    // the mouse looks with the pointer captured).
    bool OnControl(Vec2 point) const;
    void Paint(UiPainter& painter) const;

    // Null when the plan has no stick.
    const VirtualStick* stick() const { return stick_; }
    // The button bound to that name, or null.
    const TouchButton* Button(std::string_view name) const;

  private:
    // Where a control sits and how large it is after the player's changes and the mirror.
    struct Placed {
        Vec2 center;
        float radius;
        float opacity;
    };
    Placed Place(std::string_view id, const ControlSettings::Placement& planned, float plannedRadiusMm) const;

    ControlSettings::Touch plan_;
    TouchLayoutProfile profile_;
    std::vector<float> opacity_;         // per button, then the stick
    std::vector<TouchButton*> buttons_;  // in the plan's order
    VirtualStick* stick_ = nullptr;
    LookPad* look_ = nullptr;
    Rect usable_;
    float pixelsPerMm_ = 1.0f;
};

}  // namespace eng
