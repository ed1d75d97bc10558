#pragma once

#include "engine/core/component.h"

namespace game {

// Removes its object waitTime after the object starts.
class waitAndDestroy : public eng::Component {
  public:
    float waitTime = 5.0f;  // s

    void Start() override;
    void Fields(eng::FieldList& f) override;
};

}  // namespace game
