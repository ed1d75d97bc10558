#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

// A development marker: a small sphere in the scene dumps and tools. Nothing at run time.
class DrawGizmoScript : public eng::Component {
  public:
    float GizmoSize = 0.05f;  // m, radius
    eng::Color color{1.0f, 0.0f, 0.0f, 1.0f};

    void Fields(eng::FieldList& f) override;
};

}  // namespace game
