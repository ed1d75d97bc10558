#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/math/types.h"
#include "engine/ui/ui_widget.h"

namespace eng {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
std::span<const std::string_view> EnumNames(TextAlignment);

// A label. Texts let presses through unless asked otherwise, so a HUD figure lying over the look
// area never swallows a finger.
class Text : public UiWidget {
  public:
    std::string text;
    Color color{1.0f};
    int fontSize = 14;  // canvas units
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool raycastTarget = false;

    bool RaycastTarget() const override { return raycastTarget; }
    void Fields(FieldList& f) override;
};

}  // namespace eng
