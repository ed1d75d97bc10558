#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/render/damage_indicator.h"

namespace eng {

class UiPainter;

// The window's damage-direction indicator: an arrow near the edge of the view, turned toward
// where the damage came from, fading out over about a second.
class DrawnDamageIndicator : public DamageIndicator {
  public:
    static constexpr double kLifetime = 1.0;  // s, real time

    void CreateIndicator(const World& world, SceneObject& source) override;
    // Paints the live arrows over the interface and forgets the faded ones.
    void Paint(const World& world, UiPainter& painter, Vec2 screen);

  private:
    struct Arrow {
        Ref<SceneObject> source;
        Vec3 lastPosition{0.0f};  // kept pointing where the source was if it goes
        double createdAt = 0.0;
    };
    std::vector<Arrow> arrows_;
};

}  // namespace eng
