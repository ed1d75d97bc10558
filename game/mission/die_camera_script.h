#pragma once

#include "engine/core/component.h"

namespace game {

// On the dead-player camera the player spawns at death: starting it fails the mission.
class DieCameraScript : public eng::Component {
  public:
    static constexpr float kFailDelay = 2.0f;  // s before the failed banner

    void Start() override;
};

}  // namespace game
