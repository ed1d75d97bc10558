#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/player/continuous_rotation.h"

namespace game {

// A display piece turns for StopTime after each showing, then rests in its first orientation.
class GunStopperScript : public eng::Component {
  public:
    eng::Ref<ContinuousRotation> rotator;  // found on the same object at each showing
    eng::Quat OriginalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float StopTime = 2.0f;  // s, scaled time

    void OnEnable() override;
    void Start() override;
    void Fields(eng::FieldList& f) override;

    eng::Sequence StopRotation();
};

}  // namespace game
