#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/math/types.h"
#include "engine/ui/ui_widget.h"

namespace eng {

// How a partly filled image is cut: not at all, from the left, from the bottom, or clockwise
// round from the top.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
std::span<const std::string_view> EnumNames(FillMethod);

// A picture by sprite name, tinted; progress bars and meters show a fraction of it.
class Image : public UiWidget {
  public:
    std::string sprite;
    Color color{1.0f};
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;

    // Always within 0..1: bars fed by sums ("add this frame's progress") stop at the ends.
    float fillAmount() const;
    void SetFillAmount(float value);

    bool RaycastTarget() const override { return raycastTarget; }
    void Fields(FieldList& f) override;

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace eng
