#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game {

// The bullet-time bullet's camera. It flies with the bullet under the template's own animation;
// on arrival the bullet hands it the body, and from then on it orbits in behind the body and
// keeps looking at it until the scene is left.
class BulletCameraFollowScript : public eng::Component {
  public:
    eng::Ref<eng::Transform> target;  // empty until handed over
    float distance = 15;              // m, horizontal distance behind the target
    float height = 5;                 // m above the target
    float heightDamping = 3;          // 1/s, easing rate of the height
    float rotationDamping = 3;        // 1/s, easing rate of the yaw

    void Update() override;
    void Fields(eng::FieldList& f) override;

    // Stops the fly-by animation, follows tar, and leaves the bullet so it outlives it.
    void SetTarget(eng::Transform& tar);
};

}  // namespace game
