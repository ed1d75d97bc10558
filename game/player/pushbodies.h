#pragma once

#include "engine/core/component.h"

namespace game {

// On the player: the capsule pushes nothing by itself, so loose bodies it walks into are shoved
// here. Bodies under the player's feet stay where they are.
class pushbodies : public eng::Component {
  public:
    float pushPower = 2.0f;

    void OnControllerHit(const eng::ControllerHit& hit) override;
    void Fields(eng::FieldList& f) override;
};

}  // namespace game
