#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace eng {

class SceneObject;
class World;

// Shows the player where damage came from. The player asks whether the source is in view and,
// when it is not, for an indicator pointing at it. Register one on the world as a service: the
// window installs the drawn one, headless runs the recording one.
class DamageIndicator {
  public:
    virtual ~DamageIndicator() = default;

    // In front of the main camera and inside its picture (screenSize gives the aspect). No main
    // camera: nothing is in view.
    virtual bool IsInView(const World& world, const SceneObject& source) const;
    virtual void CreateIndicator(const World& world, SceneObject& source) = 0;

    void Install(World& world);

    // The aspect the in-view test assumes; the window keeps it at its own.
    Vec2 screenSize{16.0f, 9.0f};
};

// The headless form: answers like the drawn one and keeps every indicator asked for.
class RecordingDamageIndicator : public DamageIndicator {
  public:
    void CreateIndicator(const World& world, SceneObject& source) override;

    std::vector<Ref<SceneObject>> created;
};

// Where an indicator at the screen edge points: the source's bearing from the camera's forward,
// degrees clockwise seen from above, in (-180, 180].
float BearingFromCamera(const World& world, Vec3 sourcePosition);

}  // namespace eng
