#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/rect.h"

namespace eng {

// The root of a user-interface layout. Its children are laid out in canvas units of the reference
// resolution, scaled to the screen: the scale follows the screen's width, its height, or a blend
// between the two (a geometric mean, so doubling both always doubles the scale).
class Canvas : public Component {
  public:
    Vec2 referenceResolution{1280.0f, 720.0f};  // canvas units
    float matchWidthOrHeight = 0.0f;            // 0 follows the width, 1 the height
    int sortOrder = 0;                          // higher draws on top and takes presses first

    void Awake() override;
    void Fields(FieldList& f) override;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The screen's safe area: what a canvas fills, so nothing it shows sits under a notch.
    Rect ScreenRect() const;
    Vec2 ScreenSize() const { return ScreenRect().size; }
};

}  // namespace eng
