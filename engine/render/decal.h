#pragma once

#include "engine/core/component.h"

namespace eng {

// A mark left on a surface (a bullet hole, a scorch): its object is removed `lifetime` seconds
// after it starts, and a world never holds more than `maxLive` of them: a new one beyond the cap
// removes the oldest at once. Marks parented to what they hit would otherwise pile up for as long
// as something keeps shooting at it.
class Decal : public Component {
  public:
    float lifetime = 10.0f;  // s
    int maxLive = 64;

    ~Decal() override;
    void Fields(FieldList& f) override;
    void Start() override;
    void OnDestroy() override;

    // The decals of `world` that have started and are not yet on their way out.
    static int LiveCount(const World& world);

  private:
    bool leaving_ = false;
};

}  // namespace eng
