#pragma once

#include "engine/core/component.h"

namespace game {

// Removes its object DestoryTime seconds after it starts (pop-up texts).
class DisableTEXT : public eng::Component {
  public:
    float DestoryTime = 0.0f;  // s

    void Start() override;
    void Fields(eng::FieldList& f) override;

    void DDestroy(float ValX);
};

}  // namespace game
