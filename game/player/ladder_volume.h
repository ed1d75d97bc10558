#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

class playercontroller;

// A ladder: a trigger volume that puts the player standing in it into ladder mode. The climb
// axis is this object's up and the facing its forward; the anchor the player is pulled to sits on
// the volume's vertical axis at the player's own height, so the pull never fights the climb.
// Leaving the volume (over the top, or off the bottom) ends the climb.
class LadderVolume : public eng::Component {
  public:
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnDisable() override;
    void Fields(eng::FieldList& f) override;

  private:
    void Guide(playercontroller& player) const;

    eng::Ref<playercontroller> climber_;
};

}  // namespace game
