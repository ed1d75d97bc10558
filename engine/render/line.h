#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace eng {

// A straight two-point line (tracers, laser sights), drawn as a flat strip facing the camera.
// Points are in world space, or in the object's space with useWorldSpace off.
class Line : public Component {
  public:
    Vec3 start{0.0f};
    Vec3 end{0.0f, 0.0f, 1.0f};
    bool useWorldSpace = true;
    float width = 0.05f;
    Color color{1.0f};

    // Point 0 is start, 1 is end; another index is logged and ignored.
    void SetPosition(int index, Vec3 point);
    Vec3 GetPosition(int index) const;
    // Where a point is in the world, whichever space it is kept in.
    Vec3 WorldPoint(int index) const;

    void Awake() override { ReportProblems(); }
    void Fields(FieldList& f) override;
};

}  // namespace eng
