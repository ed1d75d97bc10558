#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/problems.h"
#include "engine/math/types.h"
#include "engine/physics/physics_types.h"

class btCompoundShape;
class btRigidBody;

namespace eng {

class Collider;
class Joint;
class PhysicsWorld;

// Axes a body may not move or turn along, in world space.
enum class Freeze : int {
    None = 0,
    PositionX = 2,
    PositionY = 4,
    PositionZ = 8,
    RotationX = 16,
    RotationY = 32,
    RotationZ = 64,
    Position = 14,
    Rotation = 112,
    All = 126,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<int>(a) | static_cast<int>(b));
}

// A body the simulation moves (dynamic: it drives its transform) or that follows its transform
// (kinematic: it pushes dynamic bodies and feels nothing). Its shape is every collider on its
// object and on children without a body of their own. The centre of mass is the object's origin.
// A kinematic body under other kinematic bodies (a bone of a living ragdoll) is carried by the
// highest of them: its colliders join that body's shape, still each answering for itself in hits
// and contacts, and its joints wait; it stands on its own again once it or a body above it is
// dynamic. So a crowd costs the physics world one body per figure, not one per bone.
class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    float mass = 1.0f;
    float drag = 0.0f;  // how fast the velocity dies away
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    Vec3 velocity() const;  // m/s
    void SetVelocity(Vec3 value);
    Vec3 angularVelocity() const;  // rad/s, about world axes
    void SetAngularVelocity(Vec3 value);
    Freeze constraints() const { return static_cast<Freeze>(constraints_); }
    void SetConstraints(Freeze value);  // Freeze::None clears them

    // Ignored by kinematic bodies. See ForceMode for what each mode means.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class ContactEvents;

    // What was last handed to Bullet, to notice changes to the public fields between steps.
    struct Applied {
        float mass = -1.0f;
        float drag = -1.0f;
        float angularDrag = -1.0f;
        bool kinematic = false;
        bool gravity = false;
        int constraints = -1;
        bool operator==(const Applied&) const = default;
    };

    float UsableMass();
    bool Accepts(Vec3 value, const char* what);  // dynamic, and a finite value
    Quat Rotation() const;

    int constraints_ = 0;              // Freeze bits, the content field
    PhysicsWorld* physics_ = nullptr;  // set while registered with the physics world
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    Applied applied_;
    std::uint32_t group_ = 0;  // the layer bits of its colliders
    std::uint32_t mask_ = 0;   // the layers those collide with
    // The pose last written to (or read from) the transform: a different one means game code
    // moved the body by hand.
    Vec3 writtenPosition_{0.0f};
    Quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 velocityBeforeStep_{0.0f};
    int slot_ = -1;
    // Carrying: the body whose shape holds this one's colliders (null: this one stands alone), the
    // bodies this one carries, and when (the physics world's fold count) and under which parent
    // that was last decided.
    RigidBody* carrier_ = nullptr;
    std::vector<RigidBody*> carried_;
    std::uint64_t foldedAt_ = ~std::uint64_t{0};
    const void* foldedUnder_ = nullptr;
    // What the physics world must let go of with this body, without a search of every collider
    // and joint: the colliders that move with it, and its connected joints.
    std::vector<Collider*> riders_;
    std::vector<Joint*> joints_;
    WarnOnce warn_;
};

}  // namespace eng
