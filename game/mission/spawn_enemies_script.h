#pragma once

#include <vector>

#include "engine/content/spawn_stock.h"
#include "engine/core/component.h"

namespace game {

// One of a level-less mode's spawners: answers each wave request of the wave system by spawning
// its share of running enemies at random points of its own.
class SpawnEnemiesScript : public eng::Component {
  public:
    static constexpr float kStopDistance = 30.0f;   // m: spawned enemies stop and shoot this near
    static constexpr float kSubscribeDelay = 1.0f;  // s of game time after enabling

    std::vector<eng::Ref<eng::SceneObject>> EnemiesObjects;  // templates, picked uniformly
    std::vector<eng::Ref<eng::Transform>> SpawnPoints;       // index 0 is never used
    eng::Ref<eng::Transform> PlayerPoint;                    // where spawned enemies run to

    void Start() override;
    // Makes the copies of the next wave ahead, one a frame, so the frame that starts it (the one
    // its last enemy died in) does not pay for them.
    void Update() override { stock_.Refill(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { stock_.Clear(); }
    void Fields(eng::FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

    void SpawnEnemies();

  private:
    eng::Sequence SubscribeLater();
    bool subscribed_ = false;
    eng::SpawnStock stock_;
};

}  // namespace game
