#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

// Turns its object steadily about its own axes, for display pieces on a turntable.
class ContinuousRotation : public eng::Component {
  public:
    eng::Vec3 degreesPerSecond{0.0f, 45.0f, 0.0f};

    void Update() override;
    void Fields(eng::FieldList& f) override;
};

}  // namespace game
