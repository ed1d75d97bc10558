#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace game {

// The intro flight of a level mission: from an offset above the player's spawn point the camera
// looks at an enemy, waits a second, flies at it slowing as it closes in, and hands the rig to
// the player facing that enemy.
class StartCutSceneCameraScript : public eng::Component {
  public:
    eng::Ref<eng::Transform> Target;        // where the flight starts from: the spawn point
    eng::Ref<eng::Transform> GoToPosition;  // the enemy flown to and looked at
    float StopDistance = 3.0f;              // m, > 0: the flight ends closer than this
    float Speed = 1.0f;                     // 1/s, > 0: share of the remaining distance covered per second
    eng::Vec3 offsets{0.0f, 6.0f, -8.0f};   // m, start position relative to Target
    bool StartFollowing = false;

    // The safe values a flight falls back to when content gives none.
    static constexpr float kFallbackStopDistance = 1.0f;
    static constexpr float kFallbackSpeed = 1.0f;

    void Start() override;
    void Update() override;
    void Fields(eng::FieldList& f) override;

    void StartCamera();

  private:
    eng::Sequence HoldThenFollow();
    void Finish();
    void HandOver(eng::SceneObject* enemy);
};

// The first live enemy (an active Enemy that has not died) in the loaded scenes, or null.
eng::SceneObject* FindLiveEnemy(const eng::World& world);

}  // namespace game
