#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class weaponselector;

// The HUD's round count: the drawn gun's clip and reserve as "clip / reserve", blank while no gun
// is drawn (during a switch).
class AmmoCounterText : public eng::Component {
  public:
    eng::Ref<eng::Text> label;
    eng::Ref<weaponselector> inventory;  // whose current slot is shown; found when not set

    void LateUpdate() override;
    void Fields(eng::FieldList& f) override;
};

}  // namespace game
