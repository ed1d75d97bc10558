#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/problems.h"
#include "engine/math/types.h"

class btCollisionObject;
class btCollisionShape;

namespace eng {

class PhysicsWorld;
class RigidBody;

// The base of every shape in the physics world. While it is enabled and its object is active it
// is in the world: on its own (static, or following its transform when a body carries it), or as
// a child of the compound shape of the nearest RigidBody on its object or above it. Triggers are
// always on their own: they report overlaps and push nothing.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0.0f};  // the shape's centre in the object's local space

    // The RigidBody this collider moves with (on its object or the nearest parent) while it is in
    // the physics world; null for a static collider.
    RigidBody* attachedBody() const { return body_; }
    bool inPhysicsWorld() const { return physics_ != nullptr; }
    // Queries that return several colliders list them in creation order.
    std::uint64_t creationOrder() const { return order_; }

    void Fields(FieldList& f) override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    // The numbers the shape is built from, with the object's scale applied: the shape is rebuilt
    // only when they change. Unusable values are clamped here, with one log line (Positive).
    using ShapeSize = std::array<float, 4>;
    virtual ShapeSize MeasureShape(Vec3 scale) = 0;
    virtual std::unique_ptr<btCollisionShape> BuildShape(const ShapeSize& size) = 0;
    // Mesh colliders are level geometry: they never become part of a moving body.
    virtual bool CanJoinBody() const { return true; }
    // The character mover's capsule stays upright whatever its object's rotation.
    virtual bool IsMover() const { return false; }

    static constexpr float kSmallestSize = 0.001f;  // m, what unusable sizes are clamped to
    float Positive(float value, std::string_view field);
    float NotNegative(float value, std::string_view field);  // value, or 0 with one log line
    // A content size times a scale, never below kSmallestSize (a zero scale is a legal state).
    float Scaled(float value, std::string_view field, float scale);
    void Warn(std::string_view what);  // once per component

    PhysicsWorld* physics() const { return physics_; }
    btCollisionObject& bulletObject() const { return *bulletObject_; }
    btCollisionShape* shape() const { return shape_.get(); }
    int layer() const { return layer_; }  // as placed in the physics world

  private:
    friend class PhysicsWorld;
    enum class Placement { None, Alone, InCompound };

    PhysicsWorld* physics_ = nullptr;  // set while registered with the physics world
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> bulletObject_;  // used while it is on its own
    ShapeSize shapeSize_{};
    RigidBody* body_ = nullptr;
    RigidBody* placedIn_ = nullptr;  // whose shape holds this one while InCompound (body_ or its carrier)
    Placement placement_ = Placement::None;
    bool placedAsTrigger_ = false;
    int layer_ = 0;
    // The pose last given to Bullet: in the world when alone, in the body's frame in a compound.
    Vec3 placedPosition_{0.0f};
    Quat placedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    int slot_ = -1;  // index in the physics world's list
    std::uint64_t order_;
    WarnOnce warn_;
};

}  // namespace eng
