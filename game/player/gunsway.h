#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace game {

// Tilts its object against the frame-to-frame turn of another object (the look camera), after
// every other update of the frame.
class gunsway : public eng::Component {
  public:
    eng::Ref<eng::Transform> root;  // the object whose rotation is watched
    eng::Vec3 rotationLast{0.0f};   // its Euler angles last frame
    eng::Vec3 rotationDelta{0.0f};
    float rotationAmount = 4.0f;

    void Start() override;
    void LateUpdate() override;
    void Fields(eng::FieldList& f) override;

    eng::Vec3 angularvelocity() const { return rotationDelta; }
};

}  // namespace game
