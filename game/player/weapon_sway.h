#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

// Makes the held weapon model lag behind the look: offsets and tilts it against this frame's look
// input, easing back to where it started.
class WeaponSway : public eng::Component {
  public:
    float amount = 0.045f, maxAmount = 0.08f, smoothAmount = 6.0f;                 // m, m, 1/s
    float rotationAmount = 4.0f, maxRotationmount = 5.0f, smoothRotation = 12.0f;  // degrees, degrees, 1/s
    bool rotationX = true, rotationY = true, rotationZ = true;
    eng::Vec3 initialPosition{0.0f};
    eng::Quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float InputX = 0.0f, InputY = 0.0f;

    void Start() override;
    void Update() override;
    void Fields(eng::FieldList& f) override;
};

}  // namespace game
