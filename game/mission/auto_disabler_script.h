#pragma once

#include "engine/core/component.h"

namespace game {

// Each time its object is shown, hides it again Time seconds later.
class AutoDisablerScript : public eng::Component {
  public:
    float Time = 0.2f;  // s, scaled time

    void OnEnable() override;
    void Fields(eng::FieldList& f) override;

  private:
    eng::Sequence HideLater();
};

}  // namespace game
