#pragma once

#include "engine/core/component.h"
#include "engine/navigation/nav_agent.h"
#include "game/opponents/enemy.h"

namespace game {

// A motorbike placed in a biker level: half a second after it starts it seats the scene's enemy
// agent on RidderPoint and drives to Destination; when the rider dies it drops him, once, and
// stops for good.
class BikeScript : public eng::Component {
  public:
    static constexpr float kMountDelay = 0.5f;  // s of game time

    eng::Ref<eng::NavAgent> agent;  // the bike's own, looked up at creation
    eng::Ref<Enemy> enemy;          // the rider's agent component, set by SetRidder
    eng::Ref<eng::Transform> Destination;
    eng::Ref<eng::SceneObject> Ridder;
    eng::Ref<eng::Transform> RidderPoint;  // the seat, a child of the bike

    void Fields(eng::FieldList& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void SetRidder();
    void SetDestination();

    bool stopped() const { return StopFlag_; }

  private:
    eng::Sequence Mount();

    bool StopFlag_ = false;
};

}  // namespace game
