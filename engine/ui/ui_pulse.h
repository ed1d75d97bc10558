#pragma once

#include "engine/core/component.h"

namespace eng {

// A highlight that breathes: while enabled, the object's scale swings between 1 and 1 + amount,
// on real time so a paused game still shows it. Disabling stops it where it is; whoever stops it
// sets the scale back.
class UiPulse : public Component {
  public:
    float amount = 0.08f;  // fraction of the size, >= 0
    float period = 1.2f;   // s per swing, > 0

    void OnEnable() override { phase_ = 0.0f; }
    void Update() override;
    void Fields(FieldList& f) override;

  private:
    float phase_ = 0.0f;  // s into the swing
};

}  // namespace eng
