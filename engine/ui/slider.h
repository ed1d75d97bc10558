#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/ui_widget.h"

namespace eng {

// A horizontal slider over its rectangle, left = minValue. The value always lies within the range
// (rounded to whole numbers when asked); onValueChanged fires only when a set actually changes
// it, with the content bindings first, then the listeners code added.
class Slider : public UiSelectable {
  public:
    float minValue = 0.0f;  // <= maxValue
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    std::vector<PersistentCall> onValueChangedCalls;  // content field "onValueChanged"

    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;

    void PointerDown(Vec2 screenPoint) override { SetFromPointer(screenPoint); }
    void PointerDrag(Vec2 screenPoint) override { SetFromPointer(screenPoint); }

    void Awake() override;
    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

  private:
    float Constrain(float v) const;
    void SetFromPointer(Vec2 screenPoint);

    float value_ = 0.0f;
};

}  // namespace eng
