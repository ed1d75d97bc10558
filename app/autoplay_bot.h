#pragma once

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/math/types.h"

namespace game {
class Civilians;
class Enemy;
class raycastfire;
}  // namespace game

namespace app {

// A player made of code. It looks at the world the way a player looks at the screen (where the
// player, the enemies, the passers-by and the walls are) and answers only through the named
// controls of its scripted input source: it walks the navigation mesh toward the nearest living
// enemy, turns and aims with the look axes, leads a target on the move, fires when the cross-hair
// is on it and nobody who must not be shot stands anywhere along the line of fire, steps aside to
// clear that line or to get off a corner it is stuck on, and reloads between fights. It never
// calls into the game's components.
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
    game::Enemy* ChooseTarget(const eng::Vec3& eye, const eng::Vec3& feet, const game::raycastfire& gun,
                              bool& inSight) const;
    eng::Vec3 Lead(game::Enemy& target);
    eng::Vec3 PathTurn(const eng::Vec3& feet, const eng::Vec3& eye, const eng::Vec3& goal) const;
    void Walk(const eng::Vec3& from, const eng::Vec3& toward, const eng::Vec3& goal, float viewYaw);
    void StartSteppingAside();
    void StepAside();
    void Move(float forward, float sideways);
    void Look(const Aim& aim);
    void Fire(bool on);
    void TopUpBetweenFights();
    float LookCommand(float errorDegrees) const;
    bool InSight(const eng::Vec3& eye, const game::Enemy& enemy, const game::raycastfire& gun) const;
    bool BystanderInLineOfFire(const eng::Vec3& eye, const game::raycastfire& gun) const;
    bool BehindAWall(const eng::Vec3& eye, const game::Civilians& civilian,
                     const game::raycastfire& gun) const;

    eng::World& world_;
    eng::ScriptedInput& input_;
    float sensitivity_;
    bool firing_ = false;
    bool moving_ = false;       // the sticks asked to move last frame
    int stuckFrames_ = 0;       // frames the sticks moved it nowhere
    float closest_ = 1e30f;     // m: the nearest it has come to its enemy while walking
    int noProgressFrames_ = 0;  // frames since it last came nearer
    int asideFrames_ = 0;       // frames still to spend stepping aside
    int backFrames_ = 0;        // of those, frames still to spend backing away from what stopped it
    int asideSide_ = 1;         // +1 right, -1 left; flips with each step aside
    int clearingFrames_ = 0;    // frames still to step aside to clear the line of fire
    int reloadWait_ = 0;
    bool offLadder_ = false;  // it climbed down a ladder it never meant to take
    eng::Vec3 lastPosition_{0.0f};
    // The target followed last frame, where it was and how fast it moves.
    eng::Ref<eng::Component> tracked_;
    eng::Vec3 trackedAt_{0.0f};
    eng::Vec3 trackedVelocity_{0.0f};
    int sinceSeen_ = 0;  // frames since it last saw it
};

}  // namespace app
