#pragma once

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

namespace eng {

// A capsule character controller. It moves only when told to: Move slides along walls, climbs
// steps up to stepOffset and slopes up to slopeLimit, and keeps skinWidth between its capsule and
// what it touches. The capsule stays upright. It is a collider too: rays hit it, triggers see it
// and dynamic bodies bump into it, but it pushes nothing by itself.
class CharacterMover : public Collider {
  public:
    float height = 2.0f;  // the whole capsule, caps included
    float radius = 0.5f;
    float slopeLimit = 45.0f;  // steeper surfaces act as walls
    float stepOffset = 0.3f;   // the tallest step it walks up
    float skinWidth = 0.08f;   // the gap kept between the capsule and the world

    // Moves by motion (m, this frame's displacement), then tells the object's components about
    // each collider it touched (OnControllerHit). Returns which parts of the capsule touched.
    CollisionFlags Move(Vec3 motion);
    bool isGrounded() const { return Has(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    Vec3 velocity() const { return velocity_; }  // m/s, of the last Move

    void Fields(FieldList& f) override;

  protected:
    ShapeSize MeasureShape(Vec3 scale) override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeSize& size) override;
    bool CanJoinBody() const override { return false; }
    bool IsMover() const override { return true; }

  private:
    // The numbers a Move works with, made usable.
    struct Tuning {
        float skin;
        float minWalkableUp;  // the least upward part of a walkable surface's normal
        float stepOffset;
        std::uint32_t layers;  // what the mover's layer collides with
    };
    // One way of carrying out a Move: where it ends and what it touched on the way.
    struct Attempt {
        Vec3 position{0.0f};
        CollisionFlags flags = CollisionFlags::None;
        std::vector<ControllerHit> hits;
        bool blocked = false;  // a wall stopped the sideways part
        void Reset(Vec3 at);
    };
    enum class Pass { Walk, WallsOnly, Vertical };

    Tuning Tune();
    Vec3 Recover(Vec3 position, const Tuning& tuning);
    void Walk(Vec3 start, Vec3 motion, const Tuning& tuning, Attempt& out);
    bool StepUp(Vec3 start, Vec3 motion, const Tuning& tuning, const Attempt& walked, Attempt& out);
    void Slide(Attempt& attempt, Vec3 motion, Pass pass, const Tuning& tuning);
    bool OnStepEdge(Vec3 edge, Vec3 direction, float ground, const Tuning& tuning);
    bool Sweep(Vec3 from, Vec3 motion, const Tuning& tuning, PhysicsWorld::SweepHit& hit);
    void Note(Attempt& attempt, const PhysicsWorld::SweepHit& hit, Vec3 direction, float travelled);
    void Tell(const std::vector<ControllerHit>& hits);

    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0.0f};
    Attempt walk_;
    Attempt step_;
};

}  // namespace eng
