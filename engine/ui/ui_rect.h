#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/rect.h"

namespace eng {

class Canvas;

// Where a widget sits inside its parent's rectangle. The anchors are fractions of the parent
// (equal anchors pin a point, different ones stretch with the parent); sizeDelta is the size
// beyond the anchors' span and anchoredPosition the pivot's offset from its anchor point, both in
// canvas units. The parent is the nearest ancestor with a UiRect, or the canvas itself.
class UiRect : public Component {
  public:
    Vec2 anchorMin{0.5f};         // fraction of the parent
    Vec2 anchorMax{0.5f};         // fraction of the parent, at least anchorMin
    Vec2 pivot{0.5f};             // fraction of this rect
    Vec2 anchoredPosition{0.0f};  // canvas units
    Vec2 sizeDelta{100.0f};       // canvas units

    void Awake() override { ReportProblems(); }
    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

    // In screen pixels. On the canvas's own object this is the whole screen. With no canvas above
    // it lays out in unscaled pixels from the screen's corner and logs that once.
    Rect ScreenRect() const;

  private:
    Rect ParentRect(const Canvas*& canvas) const;

    mutable bool reportedNoCanvas_ = false;
};

}  // namespace eng
