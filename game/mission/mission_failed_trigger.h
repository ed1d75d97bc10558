#pragma once

#include "engine/core/component.h"

namespace game {

// A failure zone: an enemy walking in fails the mission at once and is removed 5 s later.
class MissionFailedTrigger : public eng::Component {
  public:
    static constexpr float kRemoveAfter = 5.0f;  // s

    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
