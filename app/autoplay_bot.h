#pragma once

#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/math/types.h"

namespace app {

// A player made of code. It looks at the world the way a player looks at the screen (where the
// player, the enemies and the walls are) and answers only through the named controls of its
// scripted input source: it walks the navigation mesh toward the nearest living enemy, turns and
// aims with the look axes, fires when the cross-hair is on it and reloads between fights. It
// never calls into the game's components.
class AutoplayBot {
  public:
    // lookSensitivity: degrees the view turns per unit of a look axis (the stored setting).
    AutoplayBot(eng::World& world, eng::ScriptedInput& input, float lookSensitivity)
        : world_(world), input_(input), sensitivity_(lookSensitivity > 0 ? lookSensitivity : 1.0f) {}

    // Once per frame, after the frame ran: what to press for the next one.
    void Think();

  private:
    struct Aim {
        float yaw = 0;    // degrees the view must still turn right
        float pitch = 0;  // degrees it must still turn down
    };
    void LetGo();
    void Walk(const eng::Vec3& from, float yawError);
    void Look(const Aim& aim);
    float LookCommand(float errorDegrees) const;
    bool InSight(const eng::Vec3& eye, const eng::SceneObject& enemy) const;
    bool BystanderInTheWay(const eng::Vec3& eye, const eng::Vec3& aimPoint) const;

    eng::World& world_;
    eng::ScriptedInput& input_;
    float sensitivity_;
    bool firing_ = false;
    int stuckFrames_ = 0;
    int reloadWait_ = 0;
    eng::Vec3 lastPosition_{0.0f};
};

}  // namespace app
