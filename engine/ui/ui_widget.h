#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/rect.h"

namespace eng {

class UiRect;

// Anything drawn on or pressed through a canvas: texts, images, buttons, sliders. A widget lives
// on an object with a UiRect, which gives it its place on screen.
class UiWidget : public Component {
  public:
    // Whether a press on this widget's rectangle stops here rather than reaching what lies below.
    virtual bool RaycastTarget() const = 0;

    // Values Validate rejects are logged here; the widget carries on with the nearest it allows.
    void Awake() override { ReportProblems(); }

    UiRect* rect() const;
    // The widget's rectangle in screen pixels; empty without a UiRect.
    Rect ScreenRect() const;
};

// A widget the player operates. Presses reach it from its own object or from any graphic below
// it in the hierarchy (a button's label, a slider's handle). A selectable that is not interactable
// still takes the press, so nothing behind it reacts, but does nothing with it.
class UiSelectable : public UiWidget {
  public:
    bool interactable = true;

    bool RaycastTarget() const override { return true; }

    virtual void PointerDown(Vec2 /*screenPoint*/) {}
    virtual void PointerDrag(Vec2 /*screenPoint*/) {}
    // Released over this same selectable after a press on it.
    virtual void PointerClick() {}
};

}  // namespace eng
