#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/problems.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace eng {

class PhysicsWorld;
class RigidBody;

// Ties the RigidBody on this object to connectedBody, for ragdolls. It is set up from content at
// the first step where both bodies are in the physics world; a joint to a missing body is skipped
// with one log line. The two bodies don't collide with each other.
class Joint : public Component {
  public:
    Joint();
    ~Joint() override;

    Ref<RigidBody> connectedBody;
    Vec3 anchor{0.0f};            // the pivot in this object's local space
    Vec3 axis{1.0f, 0.0f, 0.0f};  // in this object's local space, not zero
    bool connected() const { return constraint_ != nullptr; }

    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    // A second direction, made perpendicular to axis, that completes the joint's frame.
    virtual Vec3 SecondaryAxis() const { return {0.0f, 0.0f, 1.0f}; }
    // The frames are in each body's own space: X along axis, Z along the secondary axis.
    virtual std::unique_ptr<btTypedConstraint> Build(btRigidBody& own, btRigidBody& other,
                                                     const btTransform& ownFrame,
                                                     const btTransform& otherFrame) = 0;
    static float Radians(float degrees);
    void Warn(std::string_view what);  // once per component

  private:
    friend class PhysicsWorld;

    PhysicsWorld* physics_ = nullptr;  // set while registered with the physics world
    std::unique_ptr<btTypedConstraint> constraint_;
    RigidBody* ownBody_ = nullptr;
    RigidBody* otherBody_ = nullptr;
    std::uint64_t triedAt_ = ~std::uint64_t{0};  // the physics world's fold count at the last try
    int slot_ = -1;
    WarnOnce warn_;
};

}  // namespace eng
